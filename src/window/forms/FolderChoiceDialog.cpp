#include "forms/FolderChoiceDialog.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QPushButton>

FolderChoiceDialog::FolderChoiceDialog(const QString& caption, bool newFolderAllowed,
                                       QWidget* parent)
    : QFileDialog(parent, caption), newFolderAllowed_(newFolderAllowed) {
    setObjectName("FolderChoiceDialog");
    setFileMode(QFileDialog::Directory);
    setOption(QFileDialog::ShowDirsOnly);
    // The dialog of the toolkit itself, on every system: a native one would
    // refuse a folder that does not exist.
    setOption(QFileDialog::DontUseNativeDialog);
    // The dialog greys its button for a folder that does not exist; a new
    // folder's name keeps it usable.
    if (auto* buttons = findChild<QDialogButtonBox*>("buttonBox"))
        if ((chooseButton_ = buttons->button(QDialogButtonBox::Open)))
            chooseButton_->installEventFilter(this);
}

bool FolderChoiceDialog::newFolderTyped() const {
    const QStringList typed = selectedFiles();
    if (!newFolderAllowed_ || typed.size() != 1)
        return false;
    const QFileInfo folder(typed.constFirst());
    return !folder.exists() && folder.dir().exists();
}

bool FolderChoiceDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == chooseButton_ && event->type() == QEvent::EnabledChange &&
        !chooseButton_->isEnabled() && newFolderTyped())
        chooseButton_->setEnabled(true);
    return QFileDialog::eventFilter(watched, event);
}

QString FolderChoiceDialog::chosenFolder() const {
    if (!newFolder_.isEmpty())
        return newFolder_;
    const QStringList chosen = selectedFiles();
    return chosen.isEmpty() ? QString() : QDir::cleanPath(chosen.constFirst());
}

void FolderChoiceDialog::accept() {
    newFolder_.clear();
    // The toolkit's dialog would answer "Directory not found".
    if (newFolderTyped()) {
        newFolder_ = QDir::cleanPath(QFileInfo(selectedFiles().constFirst()).absoluteFilePath());
        QDialog::accept();
        return;
    }
    QFileDialog::accept();
}
