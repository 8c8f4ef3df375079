/*
 * Compares the pixels a text needs with the pixels its control offers, and collects a line of text
 * for each shortfall. misfitsShown drives the check: it shows the form, measures it once as it
 * stands, then selects the tab pages in turn and measures each. The measuring is done by misfits,
 * which walks the descendants of the widget it is given and picks a rule by control class. It
 * skips what is hidden, so a page has to be current, with its events processed, before its sizes
 * mean anything.
 */
#pragma once

// Whether the texts of a dialog or form are whole on the screen: every label, button, check
// box, group box title and column heading measured with its font's metrics against the room
// its control gives it.
#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextDocument>

namespace textfit {

// Double ampersands are parked as \x01 so that removing the single ones cannot touch them: "&Cut
// && Paste" ends as "Cut & Paste".
inline QString plain(QString text)
{
    // A mnemonic "&" is not drawn; "&&" is one.
    return text.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(QLatin1Char('&')).replace(QLatin1Char('\x01'), QLatin1Char('&'));
}

// Compares drawn width, not character count; on a tie the earlier line stays, and a text without
// any width gives an empty string.
inline QString widest(const QString& text, const QFontMetrics& metrics)
{
    QString line;
    for (const QString& part : text.split(QLatin1Char('\n')))
        if (metrics.horizontalAdvance(part) > metrics.horizontalAdvance(line))
            line = part;
    return line;
}

inline QString name(const QWidget* w)
{
    return QStringLiteral("%1 %2").arg(QString::fromLatin1(w->metaObject()->className()), w->objectName());
}

// What does not fit, one line each; empty when every text is whole.
inline QStringList misfits(const QWidget* root)
{
    QStringList out;
    // A need equal to the room counts as fitting.
    const auto report = [&](const QWidget* w, const QString& text, int need, int room) {
        if (need > room)
            out << QStringLiteral("%1 \"%2\": needs %3 pixels, has %4").arg(name(w), text).arg(need).arg(room);
    };
    for (const QWidget* w : root->findChildren<QWidget*>()) {
        // Visibility is judged relative to root, so controls on a tab page that is not current are
        // passed over here.
        if (!w->isVisibleTo(root) || w->width() <= 0)
            continue;
        const QFontMetrics metrics(w->font());
        if (const auto* label = qobject_cast<const QLabel*>(w)) {
            // Wrapped and rich texts are laid out by other rules than plain lines, so these
            // metrics would not describe them.
            if (label->text().isEmpty() || label->wordWrap() || !label->pixmap().isNull() ||
                label->textFormat() == Qt::RichText ||
                (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text())))
                continue;
            // A label treats "&" as a mnemonic only when it has a buddy; otherwise the character
            // is drawn and takes up width.
            const QString text = label->buddy() ? plain(label->text()) : label->text();
            const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
            const QString line = widest(text, metrics);
            report(w, line, metrics.horizontalAdvance(line), room.width());
            // Two line breaks make three lines, so a font height of 16 needs 48 pixels.
            report(w, line, metrics.height() * int(text.count(QLatin1Char('\n')) + 1), room.height());
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
            if (button->text().isEmpty())
                continue;
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = button->text();
            QStyle::SubElement contents = QStyle::SE_PushButtonContents;
            if (qobject_cast<const QCheckBox*>(w))
                contents = QStyle::SE_CheckBoxContents;
            else if (qobject_cast<const QRadioButton*>(w))
                contents = QStyle::SE_RadioButtonContents;
            else if (!qobject_cast<const QPushButton*>(w))
                continue; // tool buttons show pictures
            // The style works out the contents from the rectangle and state that initFrom put into
            // the option.
            const QRect room = button->style()->subElementRect(contents, &option, button);
            const QString text = plain(button->text());
            report(w, text, metrics.horizontalAdvance(text), room.width());
            report(w, text, metrics.height(), room.height());
        } else if (const auto* box = qobject_cast<const QGroupBox*>(w)) {
            if (box->title().isEmpty())
                continue;
            const QString text = plain(box->title());
            report(w, text, metrics.horizontalAdvance(text) + metrics.averageCharWidth(), box->width());
        } else if (const auto* header = qobject_cast<const QHeaderView*>(w)) {
            const QAbstractItemModel* model = header->model();
            if (!model)
                continue;
            for (int section = 0; section < header->count(); ++section) {
                if (header->isSectionHidden(section) || header->sectionSize(section) == 0)
                    continue;
                const QString text = model->headerData(section, header->orientation()).toString();
                if (text.isEmpty() || header->orientation() != Qt::Horizontal)
                    continue;
                // The margin counts on both sides: a 40 pixel text with a margin of 4 needs 48.
                const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
                report(w, text, metrics.horizontalAdvance(text) + 2 * margin, header->sectionSize(section));
            }
        }
    }
    return out;
}

// `form` shown as the operator sees it, each page of a tabbed form in turn: what does not fit.
inline QStringList misfitsShown(QWidget* form)
{
    form->show();
    // A form that never appears yields an entry too, so an empty result also means it was shown.
    if (!QTest::qWaitForWindowExposed(form))
        return {QStringLiteral("%1 not shown").arg(name(form))};
    QStringList out = misfits(form);
    for (QTabWidget* tabs : form->findChildren<QTabWidget*>()) {
        for (int page = 0; page < tabs->count(); ++page) {
            tabs->setCurrentIndex(page);
            // Lets the page switch and its pending layout take effect before measuring.
            QCoreApplication::processEvents();
            out << misfits(tabs->widget(page));
        }
    }
    // The page that was current at first is measured twice, which can repeat its entries.
    out.removeDuplicates();
    return out;
}

} // namespace textfit
