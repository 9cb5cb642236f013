#pragma once

#include <QFileDialog>
#include <QString>

class QPushButton;

// The folder dialog of a backup or a restore. It shows folders only; where a
// new folder is allowed (a backup creates its folder), a name typed for a
// folder that does not exist yet is taken as the choice.
class FolderChoiceDialog : public QFileDialog {
    Q_OBJECT
  public:
    FolderChoiceDialog(const QString& caption, bool newFolderAllowed, QWidget* parent = nullptr);

    // The folder chosen, once exec() returned Accepted.
    QString chosenFolder() const;

  public slots:
    void accept() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The name typed is that of a new folder in an existing one, and allowed.
    bool newFolderTyped() const;

    bool newFolderAllowed_;
    QPushButton* chooseButton_ = nullptr;
    QString newFolder_;
};
