/*
 * Sets a wait cursor on construction and takes it off on destruction, so nested scopes pair up on
 * Qt's cursor stack.
 */
#include "installations/shadow/ShadowWaitCursor.h"

#include <QApplication>
#include <QCursor>

ShadowWaitCursor::ShadowWaitCursor(bool on) : m_on(on)
{
    if (m_on)
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

ShadowWaitCursor::~ShadowWaitCursor()
{
    if (m_on)
        QApplication::restoreOverrideCursor();
}
