#pragma once

#include "converter/CConvertDoc.h"
#include "converter/CConvertView.h"
#include "datastore/DataSource.h"
#include "platform/MessageBox.h"
#include "platform/PrivateProfile.h"

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QTest>
#include <memory>

// The converter's form on a target database, worked as an operator would: the source named in
// Site.ini, a version chosen, "Start conversie" pressed, the boxes answered from a script.
class ConvertForm
{
public:
    explicit ConvertForm(std::shared_ptr<datastore::DataSource> target)
        : m_document(new converter::CConvertDoc(std::move(target))),
          m_view(new converter::CConvertView)
    {
        m_document->AddView(m_view.get());
        m_view->resize(400, 400);
        m_view->show();
        m_exposed = QTest::qWaitForWindowExposed(m_view.get());
        m_view->OnInitialUpdate();
    }
    ~ConvertForm()
    {
        m_view.reset();
        delete m_document;
    }
    ConvertForm(const ConvertForm&) = delete;
    ConvertForm& operator=(const ConvertForm&) = delete;

    converter::CConvertView& view() { return *m_view; }
    bool exposed() const { return m_exposed; }

    // Site.ini of the data folder names where the version is read.
    void setSource(const QString& version, const QString& connect)
    {
        const platform::PrivateProfile site(
            QDir(m_document->dataSource()->folder()).filePath(QStringLiteral("Site.ini")));
        site.writeString(QStringLiteral("Convert"), version, connect);
    }

    // Chooses the radio button of the version ("V1.20"; empty: none) and presses the button.
    // The boxes shown, answered in turn with answers (then with their default button).
    QList<platform::MessageBoxScript::Shown> start(const QString& version, QList<int> answers = {})
    {
        platform::MessageBoxScript script(std::move(answers));
        if (!version.isEmpty()) {
            auto* radio = m_view->findChild<QAbstractButton*>(radioId(version));
            if (!radio)
                return {};
            radio->setChecked(true);
        }
        QTest::mouseClick(m_view->findChild<QAbstractButton*>(QStringLiteral("1000")),
                          Qt::LeftButton);
        return script.shown();
    }

    // The text the form shows in the counter with that control id ("1001").
    QString counter(const char* id) const
    {
        const auto* label = m_view->findChild<QLabel*>(QString::fromLatin1(id));
        return label ? label->text()
                     : QStringLiteral("<no counter %1>").arg(QString::fromLatin1(id));
    }

    static QString radioId(const QString& version)
    {
        static const QStringList versions = {"V1.20", "V1.30", "V1.40", "V1.41",
                                             "V2.00", "V2.10", "V2.20"};
        static const QStringList ids = {"1018", "1026", "1027", "1028", "1029", "1030", "1037"};
        const qsizetype i = versions.indexOf(version);
        return i < 0 ? QString() : ids[i];
    }

private:
    converter::CConvertDoc* m_document;
    std::unique_ptr<converter::CConvertView> m_view;
    bool m_exposed = false;
};
