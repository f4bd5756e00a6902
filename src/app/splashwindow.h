#pragma once
#include <QWidget>

// The window shown for two and a half seconds at start.
class SplashWindow : public QWidget {
public:
    explicit SplashWindow(const QString& version, QWidget* parent = nullptr);
};
