/*
 * Builds the button row; the dialog owns both buttons as their parent, while the returned layout
 * has no parent until the caller adds it to a layout of its own.
 */
#include "link/OkCancelButtons.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

QHBoxLayout* OkCancelButtons::Create(QDialog* dialog)
{
    auto* ok = new QPushButton(QStringLiteral("OK"), dialog);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Annuleren"), dialog);
    cancel->setObjectName(QStringLiteral("2"));
    QObject::connect(ok, &QPushButton::clicked, dialog, [dialog] { dialog->accept(); });
    QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog] { dialog->reject(); });
    auto* row = new QHBoxLayout;
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}
