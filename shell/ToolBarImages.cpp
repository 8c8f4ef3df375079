#include "shell/ToolBarImages.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QPainter>
#include <QPixmap>

namespace {

struct Badge
{
    const char* label;
    QRgb colour;
};

const QHash<unsigned, Badge>& badges()
{
    static const QHash<unsigned, Badge> table = {
        {32869, {"Prt", 0x505050}}, {32797, {"+", 0x2e7d32}},     {32884, {"Sav", 0x1565c0}},
        {32798, {"-", 0xc62828}},   {32864, {"Ins", 0x455a64}},   {32863, {"Sch", 0x455a64}},
        {32782, {"On", 0x2e7d32}},  {32783, {"Off", 0xc62828}},   {32800, {"Key", 0x6d4c41}},
        {32791, {"Cfg", 0x00838f}}, {32776, {"K/D", 0x5e35b1}},   {32828, {"Trm", 0x37474f}},
        {32805, {"Ser", 0x8e24aa}}, {32810, {"Mon", 0x00695c}},   {32877, {"Ovz", 0x00695c}},
        {32817, {"Sch", 0xef6c00}}, {32793, {"Alm", 0xd32f2f}},   {32802, {"His", 0xad1457}},
        {32808, {"Oph", 0x0277bd}}, {32819, {"Weg", 0x0277bd}},   {32871, {"Gr+", 0x558b2f}},
        {32873, {"Gr", 0x558b2f}},  {32886, {"Agd", 0x4e342e}},   {32887, {"Vor", 0x4e342e}},
        {32786, {"Set", 0x424242}}, {32788, {"Log", 0x424242}},   {57664, {"?", 0x1565c0}},
        {1320, {"Term", 0x263238}},
    };
    return table;
}

} // namespace

QString ToolBarImages::label(unsigned id)
{
    const auto it = badges().constFind(id);
    return it == badges().constEnd() ? QString::number(id) : QString::fromLatin1(it->label);
}

QIcon ToolBarImages::image(unsigned id)
{
    const auto it = badges().constFind(id);
    const QColor colour = it == badges().constEnd() ? QColor(0x607d8b) : QColor(it->colour);
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(colour);
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(1, 1, 22, 22), 4, 4);
    QFont font = painter.font();
    font.setPixelSize(label(id).size() > 3 ? 8 : 10);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, 24, 24), Qt::AlignCenter, label(id));
    painter.end();
    return QIcon(pixmap);
}
