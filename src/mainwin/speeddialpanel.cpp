#include "mainwin/speeddialpanel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

SpeedDialPanel::SpeedDialPanel(const QString& title, int first, QWidget* parent)
    : QGroupBox(title, parent) {
    setAccessibleName(title);
    auto* outer = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->setSpacing(4);
    for (int i = 0; i < 12; ++i) {
        auto* b = new QPushButton(this);
        const QString role = QStringLiteral("Speed dial %1").arg(first + i + 1);
        b->setObjectName(role);
        b->setAccessibleDescription(role);
        b->setAccessibleName(role + QStringLiteral(", empty"));
        b->setMinimumWidth(110);
        b->setFocusPolicy(Qt::TabFocus);
        connect(b, &QPushButton::clicked, this, [this, first, i] { emit Clicked(first + i); });
        buttons_[static_cast<size_t>(i)] = b;
        grid->addWidget(b, i % 6, i / 6);
    }
    outer->addLayout(grid);
    outer->addStretch();
    keys_ = new QHBoxLayout;
    outer->addLayout(keys_);
}

void SpeedDialPanel::AddKey(QPushButton* key) {
    keys_->addWidget(key);
}

void SpeedDialPanel::SetCaption(int i, const QString& caption) {
    QPushButton* b = Button(i);
    // A name may hold "&"; shown as written, not as an access key.
    QString shown = caption;
    shown.replace(u'&', QLatin1String("&&"));
    if (b->text() != shown) b->setText(shown);
    // The button reads its caption; one without says which it is.
    const QString name = caption.trimmed().isEmpty()
                             ? b->accessibleDescription() + QStringLiteral(", empty")
                             : caption.trimmed();
    if (b->accessibleName() != name) b->setAccessibleName(name);
}
