/*
 * Builds a modal dialog whose check boxes are made anew for each request, and turns their states
 * into a bit mask. ChooseFields loads, places and runs the window, then reads the mask. A box's
 * index in boxes_ is its bit number, and Load, box and CheckedMask all rely on that order.
 */
#include "books/selectionlistwindow.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/buttons.h"
#include "platform/windowplacement.h"

namespace {

constexpr int kTopTwips = 400;

}  // namespace

SelectionListWindow::SelectionListWindow(QWidget* parent)
    : QDialog(parent),
      prompt_(new QLabel(this)),
      grid_(new QGridLayout),
      ok_(MakeButton(QStringLiteral("&OK"), this)),
      cancel_(MakeButton(QStringLiteral("&Cancel"), this)),
      help_(MakeButton(QStringLiteral("&Help"), this)) {
    setWindowTitle(QStringLiteral("Selection List"));
    setModal(true);
    prompt_->setWordWrap(true);
    ok_->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    buttons->addWidget(help_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt_);
    layout->addLayout(grid_);
    layout->addLayout(buttons);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(help_, &QPushButton::clicked, this, [this] {
        if (helpAction_) helpAction_();
    });
}

void SelectionListWindow::Load(const SelectionListRequest& request) {
    // Deleting a box also takes it out of the dialog and the grid, which frees its cell for the
    // new rows. The pointers must then be cleared, as they no longer point to anything.
    for (QCheckBox* b : boxes_) delete b;
    boxes_.clear();
    prompt_->setText(request.prompt);
    prompt_->setAccessibleName(request.prompt);
    int row = 0;
    for (const std::vector<SelectionBox>& line : request.rows) {
        int column = 0;
        for (const SelectionBox& spec : line) {
            auto* b = new QCheckBox(spec.caption, this);
            b->setAccessibleName(spec.accessibleName.isEmpty() ? QString(spec.caption).remove(u'&')
                                                               : spec.accessibleName);
            // The size before the push is the new box's bit: after a first row of 3 boxes, the
            // second row starts at bit 3.
            const int bit = static_cast<int>(boxes_.size());
            // A shift by 32 or more is undefined for a 32-bit mask, so a box past bit 31 starts
            // unchecked.
            b->setChecked(bit < 32 && (request.mask & (quint32(1) << bit)) != 0);
            grid_->addWidget(b, row, column++);
            boxes_.push_back(b);
        }
        ++row;
    }
    if (!boxes_.empty()) boxes_.front()->setFocus();
    helpAction_ = request.help;
    help_->setEnabled(static_cast<bool>(helpAction_));
}

QCheckBox* SelectionListWindow::box(int bit) const {
    return bit >= 0 && bit < boxCount() ? boxes_[static_cast<size_t>(bit)] : nullptr;
}

quint32 SelectionListWindow::CheckedMask() const {
    quint32 mask = 0;
    for (int bit = 0; bit < boxCount() && bit < 32; ++bit)
        if (boxes_[static_cast<size_t>(bit)]->isChecked()) mask |= quint32(1) << bit;
    return mask;
}

void SelectionListWindow::Place() {
    adjustSize();
    const QWidget* anchor = parentWidget();
    if (!anchor) {
        CentreWindow(this);
        return;
    }
    const int across = anchor->frameGeometry().width() - frameGeometry().width();
    // Converts pixels to twips, 1440 to the inch: a 1000 pixel anchor and a 400 pixel window leave
    // 300 on the left, which is 4500 twips at 96 dpi. Place calls adjustSize first so that the
    // width fits the new boxes.
    PlaceAtTwips(this, anchor, across / 2 * 1440 / std::max(1, anchor->logicalDpiX()), kTopTwips);
}

quint32 SelectionListWindow::ChooseFields(const SelectionListRequest& request) {
    Load(request);
    Place();
    const bool accepted = exec() == QDialog::Accepted;
    helpAction_ = nullptr;
    // "&OK" with no box checked gives 0 too, so the caller can't tell it from "&Cancel".
    return accepted ? CheckedMask() : 0;
}
