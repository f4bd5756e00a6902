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
    // set to something else.
    void SetCaption(const QString& caption);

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

private:
    Bevel bevel_ = Bevel::kSunken;
    bool pressed_ = false;
};
