/*
 * Puts both kinds of file question into one request and answers it from the current script, with a
 * cancel where nobody can answer, or from a modal dialog. Scripts form a chain through m_previous,
 * so the last one created answers, and they must be destroyed in reverse order.
 */
#include "platform/FileDialog.h"

#include "platform/MessageBox.h"

#include <QApplication>
#include <QFileDialog>

namespace platform {
namespace {

FileDialogScript* g_script = nullptr;

QString Ask(const FileDialogRequest& request, QWidget* parent)
{
    // Asked before NobodyCanAnswer, so a script's answers also count on the offscreen platform.
    if (g_script)
        return g_script->take(request);
    if (NobodyCanAnswer())
        return QString();

    QFileDialog dialog(parent ? parent : QApplication::activeWindow(), request.title, request.start,
                       request.filter);
    const bool save = request.mode == FileDialogRequest::Save;
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // AnyFile lets the operator type a name that does not exist yet; ExistingFile refuses one.
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!request.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(request.defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

} // namespace

QString GetSaveFileName(const QString& title, const QString& start, const QString& filter,
                        const QString& defaultSuffix, QWidget* parent)
{
    return Ask({FileDialogRequest::Save, title, start, filter, defaultSuffix}, parent);
}

QString GetOpenFileName(const QString& title, const QString& start, const QString& filter,
                        QWidget* parent)
{
    return Ask({FileDialogRequest::Open, title, start, filter, QString()}, parent);
}

FileDialogScript::FileDialogScript(QStringList answers)
    : m_answers(std::move(answers)), m_previous(g_script)
{
    g_script = this;
}

FileDialogScript::~FileDialogScript()
{
    g_script = m_previous;
}

QString FileDialogScript::take(const FileDialogRequest& request)
{
    // Recorded before the answer is known, so asked() also holds the requests that ended in a
    // cancel.
    m_asked.append(request);
    return m_answers.isEmpty() ? QString() : m_answers.takeFirst();
}

} // namespace platform
