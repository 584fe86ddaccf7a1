#pragma once
// Time texts of the preview player: the elapsed time beside the position
// slider and the total time of the sound.

#include <QString>
#include <QtGlobal>

namespace KitModel {

// One hour in milliseconds: times below it read "mm:ss", longer ones
// "hh:mm:ss".
constexpr qint64 PLAY_TIME_LONG_FORM = 3600000;

// Elapsed time: minutes (t / 60000) mod 60, seconds (t / 1000) mod 60 and,
// in the long form, hours (t / 3600000) mod 60.
QString playPositionText(qint64 ms);

// Total time: minutes (D mod 3600000) / 60000, seconds (D mod 60000) / 1000
// and, in the long form, hours D / 3600000 (3600000 reads "01:00:00",
// 3599999 "59:59").
QString playDurationText(qint64 ms);

// Elapsed time while the user drags the slider: always "mm:ss", minutes
// taken mod 60.
QString sliderPositionText(qint64 ms);

} // namespace KitModel
