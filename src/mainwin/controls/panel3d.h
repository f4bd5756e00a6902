#pragma once
// A caption inside a sunken or raised 3-D border, with its own back and text
// colour. Child widgets (keys of a keypad panel) may be laid out on it.
#include <QColor>
#include <QLabel>

class Panel3D : public QLabel {
    Q_OBJECT
public:
    enum class Bevel { kSunken, kRaised, kFlat };

    explicit Panel3D(const QString& caption = {}, QWidget* parent = nullptr,
                     Bevel bevel = Bevel::kSunken);

    QString Caption() const { return text(); }
    // The accessible name follows the caption (without "&") unless it was
    // set to something else, or reads "<role>: <caption>" once a role is set.
    void SetCaption(const QString& caption);
    // For a panel that shows a value: the role goes before the caption in the
    // name and into the description, so a screen reader hears both.
    void SetValueRole(const QString& role);

    // A panel that acts when clicked also takes the keyboard: Tab reaches
    // it, Space or Enter clicks it, its focus is drawn, and a screen reader
    // sees a button it can press.
    void SetActivatable(bool on);
    bool Activatable() const { return activatable_; }

    Bevel bevel() const { return bevel_; }
    void SetBevel(Bevel bevel);

    QColor BackColour() const;
    QColor ForeColour() const;
    void SetBackColour(const QColor& colour);
    void SetForeColour(const QColor& colour);

signals:
    void Clicked();
    void DoubleClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    Bevel bevel_ = Bevel::kSunken;
    QString role_;
    bool pressed_ = false;
    bool activatable_ = false;
};
