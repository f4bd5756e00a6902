#pragma once
// The fields that the "Address Book" and "Input Data" windows share, at the
// same places and in the same Tab and Enter order: text boxes, the two
// buttons that open the list windows and the two check boxes. The panel
// reports what the user does; the editor behind the window decides.
#include <QWidget>
#include <array>
#include <optional>

#include "books/entryform.h"
#include "books/entrylists.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class EntryFieldsPanel : public QWidget {
    Q_OBJECT
public:
    // The check boxes are captioned as the window wants them ("Logging" or
    // "&Logging").
    EntryFieldsPanel(const QString& loggingCaption, const QString& jobCodeCaption,
                     QWidget* parent = nullptr);

    QLineEdit* field(EntryField f) const { return fields_[static_cast<size_t>(f)]; }
    QWidget* control(EntryControl c) const;
    QLabel* hintLabel() const { return hint_; }
    QPushButton* phoneButton() const { return phone_; }
    QPushButton* bbsButton() const { return bbs_; }
    QCheckBox* loggingBox() const { return logging_; }
    QCheckBox* jobCodeBox() const { return jobCode_; }

    // Shows the form's texts and boxes; a text box keeps its caret when its
    // text is unchanged.
    void Show(const EntryForm& form);
    void SetText(EntryField f, const QString& text);
    void FocusControl(EntryControl c);
    // Hides the two check boxes (the search form).
    void SetBoxesOffered(bool offered);

signals:
    void Edited(EntryField field, const QString& text);
    void EnterPressed(EntryControl control);
    void ListRequested(ListKind kind);
    void LoggingToggled(bool on);
    void JobCodeToggled(bool on);
    void RemarksClicked();
    void NameFocusLost();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::array<QLineEdit*, kEntryFieldCount> fields_{};
    QLabel* hint_;
    QPushButton* phone_;
    QPushButton* bbs_;
    QCheckBox* logging_;
    QCheckBox* jobCode_;
    bool showing_ = false;
};

// Hands what the user does in the fields to the editor a window is showing
// (Address Book and Input Data share this); `editor` points at the window's
// current editor, which may be none.
template <typename Editor>
void ForwardFieldsTo(EntryFieldsPanel* fields, QObject* owner, Editor* const* editor) {
    QObject::connect(fields, &EntryFieldsPanel::Edited, owner,
                     [fields, editor](EntryField f, const QString& text) {
                         if (!*editor) return;
                         if (const std::optional<QString> cut = (*editor)->Edit(f, text))
                             fields->SetText(f, *cut);
                     });
    QObject::connect(fields, &EntryFieldsPanel::EnterPressed, owner, [editor](EntryControl c) {
        if (*editor) (*editor)->Enter(c);
    });
    QObject::connect(fields, &EntryFieldsPanel::ListRequested, owner, [editor](ListKind kind) {
        if (*editor) (*editor)->OpenList(kind);
    });
    QObject::connect(fields, &EntryFieldsPanel::LoggingToggled, owner, [editor](bool on) {
        if (*editor) (*editor)->SetLogging(on);
    });
    QObject::connect(fields, &EntryFieldsPanel::JobCodeToggled, owner, [editor](bool on) {
        if (*editor) (*editor)->SetJobCode(on);
    });
}
