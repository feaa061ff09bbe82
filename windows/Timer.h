#pragma once

#include <QObject>
#include <functional>

// The toolkit's timer: Enabled starts or stops it; OnTimer runs every Interval on the event loop's
// thread, also while a dialog is modal or the owning window hidden. Enabling it throws when the
// system cannot supply a timer.
class TTimer : public QObject {
    Q_OBJECT
public:
    explicit TTimer(QObject* parent = nullptr);

    void SetInterval(int milliseconds);
    int Interval() const { return interval_; }
    void SetEnabled(bool enabled);
    bool Enabled() const { return id_ != 0; }

    std::function<void()> OnTimer;

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    int interval_ = 1000;
    int id_ = 0;
};
