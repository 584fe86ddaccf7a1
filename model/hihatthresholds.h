#pragma once
// The hi-hat pedal's velocity thresholds. Three editable thresholds (layers
// 1 to 3, the pedal record's hh_layer1 to hh_layer3) divide the strike
// velocity into four bands:
//
//     Velocity1  layer 1 ... 127
//     Velocity2  layer 2 ... layer 1 - 1
//     Velocity3  layer 3 ... layer 2 - 1
//     Velocity4  0       ... layer 3 - 1
//
// Every band covers at least two velocities: neighbouring thresholds are at
// least 2 apart. Layer 4 is always 0; layer 5 is kept but not shown.

#include <QString>

namespace HiHatThresholds {

constexpr int LAYERS = 5;      // hh_layer1 ... hh_layer5
constexpr int EDITABLE = 3;    // layers 1 to 3
constexpr int BANDS = 4;       // Velocity1 ... Velocity4
constexpr int TOP_VELOCITY = 127;

// Range and start value of the spin box of layer (0 to 4 for layers 1 to 5).
struct Range {
    int minimum = 0;
    int maximum = 0;
    int start = 0;
};
Range range(int layer);

// Whether value v may be entered for layer (0 to 2 for layers 1 to 3) while
// the three thresholds are l1, l2, l3 (the edited one's old value is not
// looked at).
bool accepts(int layer, int v, int l1, int l2, int l3);

// The text of the label that shows the upper end of band (0 to 3): "127",
// then each threshold less 1, in decimal.
QString upperEnd(int band, int l1, int l2, int l3);

// The check that runs when an edit of a threshold box is finished. It keeps,
// for each editable layer, the value the box goes back to when an entry is
// refused: the shown kit's own value, or the last value accepted since that
// kit was shown. Showing a kit must go through showKit, so a refusal never
// puts back a value of another kit.
class Check {
public:
    Check();

    // A kit with these thresholds is now shown.
    void showKit(int l1, int l2, int l3);

    struct Result {
        bool accepted = false;
        int value = 0;   // what the edited box shows afterwards
        int band = -1;   // accepted: the band whose upper-end label changes
        QString label;   // accepted: that label's new text
    };

    // Layer (0 to 2) was edited; l1, l2, l3 are the three boxes' values,
    // the edited box's entry among them.
    Result edited(int layer, int l1, int l2, int l3);

    // The value a refusal of layer (0 to 2) puts back.
    int restoreValue(int layer) const;

private:
    int kept[EDITABLE];
};

} // namespace HiHatThresholds
