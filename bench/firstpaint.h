#pragma once
// Start-up timed from outside, as a person sees it: from the moment a program
// is started to the first pixels of its first ordinary top-level window on
// an X display of the benchmark's own (Xvfb), seen through the X DAMAGE
// extension. A splash window does not count.
#include <QString>
#include <QStringList>
#include <memory>

class FirstPaint {
public:
    // Starts Xvfb on a free display; null when it cannot.
    static std::unique_ptr<FirstPaint> Start(QString* why);
    ~FirstPaint();

    // Runs `argv` in `dir` with `env` added, waits for the paint, reads the
    // process's peak memory and kills it. False on a timeout or an exit.
    bool Time(const QStringList& argv, const QString& dir, const QStringList& env, double* ms,
              long* peakKb);

private:
    FirstPaint() = default;
    struct X;
    std::unique_ptr<X> x_;
    int xvfb_ = -1;
};
