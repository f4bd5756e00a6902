#pragma once
// The About window: the program, its version and a report on this system.
#include <QDialog>

struct AppContext;
struct SystemReport;

class AboutWindow : public QDialog {
public:
    AboutWindow(AppContext& ctx, const SystemReport& report, QWidget* parent = nullptr);
};
