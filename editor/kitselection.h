#pragma once
// The one current kit of the editor. The main page's kit number field, the
// kit settings view's spin box, the pad map and every handler of the kit
// editor take their kit from here.

#include <QObject>

class KitSelection : public QObject {
    Q_OBJECT

public:
    static constexpr int FirstKit = 1;
    static constexpr int LastKit = 100;

    explicit KitSelection(QObject* parent = nullptr) : QObject(parent) {}

    // Kit number 1 to 100 and kit index 0 to 99.
    int number() const { return current; }
    int index() const { return current - 1; }

    static bool valid(int number) { return number >= FirstKit && number <= LastKit; }

    // Makes kit number the current kit; numbers outside 1 to 100 are ignored.
    void setNumber(int number)
    {
        if (!valid(number) || number == current)
            return;
        current = number;
        emit changed(current);
    }

signals:
    void changed(int number);

private:
    int current = FirstKit;
};
