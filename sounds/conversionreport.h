#pragma once
// Shows what a caller of the audio converter reports about a judged run:
// an information box (through DialogService) or a line on the debug stream,
// as model/conversionresult.h decides for that caller.
//
//   audioconverter conv;
//   QString mesg;
//   conv.audioConverterRun(in, out, mesg);
//   const auto j = conv.judgeLastRun(mesg, out);
//   if (!ConversionReport::show(this, Conversion::Caller::Export, j, in, mesg))
//       return;

#include "model/conversionresult.h"

#include <QString>

class QWidget;
class audioconverter;

namespace ConversionReport {

// Shows the caller's report of the judged run; true on success (nothing
// shown).
bool show(QWidget* parent, Conversion::Caller caller, const Conversion::Judgement& judgement, const QString& inFile,
          const QString& errorOutput);

// Converts inFile into the stored format in outFile with conv, judges the
// run and shows the caller's report. The size of outFile, 0 on failure.
quint32 convertToStored(QWidget* parent, Conversion::Caller caller, audioconverter& conv, const QString& inFile,
                        const QString& outFile);

} // namespace ConversionReport
