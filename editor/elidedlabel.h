#pragma once
// A one-line label of a sound's name whose text never widens its place: its
// size hints are those of the label without text, and a name wider than the
// label is drawn shortened with "…" (again at each size), the whole name in
// the label's tooltip. text() stays the whole name, so whatever reads the
// name back from the label gets all of it. The text is plain, never markup.
// The tooltip draws dark text on a white ground wherever the label sits,
// whatever colours the style sheets of the label and its parents give.

#include <QLabel>
#include <QPointer>
#include <QString>

class ElidedLabel : public QLabel {
    Q_OBJECT

public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    // Those of the label as the form makes it, without text, whatever its
    // text.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The text as drawn at the label's present size: the whole text, or its
    // start and "…" when the whole does not fit.
    QString shownText() const;
    bool shortened() const { return shownText() != text(); }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The room the text is drawn in, as QLabel reckons it.
    QRect textRect() const;
    // The widget the tooltip is shown for (made at the first tip).
    QWidget* tipOwner();

    QPointer<QWidget> m_tipOwner;
};
