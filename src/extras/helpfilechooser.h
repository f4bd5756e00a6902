#pragma once
// The "Help System" chooser: the user's own topic files ("My*.hlp") under
// "Select file", with OK (or a double-click on a name) and Cancel.
#include <QDialog>
#include <QStringList>
#include <optional>

class QListWidget;
class QPushButton;

class HelpFileChooser : public QDialog {
    Q_OBJECT
public:
    explicit HelpFileChooser(QWidget* parent = nullptr);

    // Shows `names` modally; the chosen name, or nothing on Cancel or when OK
    // is pressed with no name selected.
    std::optional<QString> Choose(const QStringList& names);

    QListWidget* fileList() const { return list_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

private:
    QListWidget* list_;
    QPushButton* ok_;
    QPushButton* cancel_;
};
