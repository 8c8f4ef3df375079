#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

namespace platform {

// What a procedure asks when it needs a file name from the operator.
struct FileDialogRequest
{
    enum Mode
    {
        Save,
        Open
    };
    Mode mode = Save;
    QString title;
    QString start;         // the folder, or folder and name, the dialog opens at
    QString filter;        // "Tekst bestand (*.txt);;Alle bestanden (*.*)"
    QString defaultSuffix; // appended to a name typed without one
};

// Asks for the name of a file to write; an existing file is only taken after the operator
// confirmed overwriting it. The chosen full path, or an empty text on cancel. Every procedure
// asks through here (or GetOpenFileName), so a test can answer with a script.
QString GetSaveFileName(const QString& title, const QString& start, const QString& filter,
                        const QString& defaultSuffix = QString(), QWidget* parent = nullptr);
// The same for an existing file to read.
QString GetOpenFileName(const QString& title, const QString& start, const QString& filter,
                        QWidget* parent = nullptr);

// While an object of this class lives, file dialogs are not shown: each request is recorded
// and answered with the next scripted path (an empty one is a cancel), or with a cancel when
// the script has run out. Without a script, the offscreen platform answers every dialog with a
// cancel at once, since nobody could ever close a modal dialog there.
class FileDialogScript
{
public:
    explicit FileDialogScript(QStringList answers = {});
    ~FileDialogScript();
    FileDialogScript(const FileDialogScript&) = delete;
    FileDialogScript& operator=(const FileDialogScript&) = delete;

    void answer(const QString& path) { m_answers.append(path); }
    const QList<FileDialogRequest>& asked() const { return m_asked; }

    QString take(const FileDialogRequest& request);

private:
    QStringList m_answers;
    QList<FileDialogRequest> m_asked;
    FileDialogScript* m_previous;
};

} // namespace platform
