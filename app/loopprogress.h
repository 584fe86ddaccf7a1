#pragma once
// A frameless busy spinner: a three-quarter ring with a conical gradient
// that turns by 3 degrees on each tick of its timer.

#include <QDialog>

class QPaintEvent;
class QTimer;

class LoopProgress : public QDialog {
    Q_OBJECT
    // The current angle in degrees, 0 <= angle < 360.
    Q_PROPERTY(double rotation READ rotationAngle)

public:
    explicit LoopProgress(QWidget* parent = nullptr);
    ~LoopProgress() override;

    double rotationAngle() const { return rotation; }
    // The timer that drives the spinner; it is neither given an interval
    // nor started here, the owner decides both.
    QTimer* tickTimer() const { return timer; }

protected:
    void paintEvent(QPaintEvent* event) override;

private slots:
    void updaterRotation();
    void recvWave1G();
    void recvWaveDone();

private:
    QTimer* timer = nullptr;
    double rotation = 0;
};
