#include "register/StandardListModel.h"

#include <algorithm>

namespace stolvar {

StandardListModel::StandardListModel(int columns, QObject* parent)
    : QAbstractTableModel(parent), m_header(columns), m_columns(columns)
{
}

int StandardListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 1 + int(m_rows.size());
}

int StandardListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

QVariant StandardListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() > m_rows.size())
        return {};
    const QStringList& cells = index.row() == 0 ? m_header : m_rows[index.row() - 1];
    if (role == Qt::DisplayRole)
        return index.column() < cells.size() ? QVariant(cells[index.column()]) : QVariant();
    // The header row is in the grid's own font.
    if (role == Qt::FontRole && index.row() > 0)
        return m_font;
    return {};
}

Qt::ItemFlags StandardListModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

bool StandardListModel::show(const QStringList& header, const Rows& rows, const QFont& font)
{
    bool changed = false;
    if (header != m_header) {
        m_header = header;
        emit dataChanged(index(0, 0), index(0, m_columns - 1));
        changed = true;
    }
    if (font != m_font) {
        m_font = font;
        if (!m_rows.isEmpty()) {
            emit dataChanged(index(1, 0), index(int(m_rows.size()), m_columns - 1), {Qt::FontRole});
            changed = true;
        }
    }
    return showRows(rows) || changed;
}

// Between the rows that stay at the top and at the bottom, as many rows as both lists have
// there are rewritten; the rest are put in or taken out.
bool StandardListModel::showRows(const Rows& rows)
{
    const qsizetype shorter = std::min(m_rows.size(), rows.size());
    qsizetype head = 0;
    while (head < shorter && m_rows[head] == rows[head])
        ++head;
    qsizetype tail = 0;
    while (tail < shorter - head && m_rows[m_rows.size() - 1 - tail] == rows[rows.size() - 1 - tail])
        ++tail;
    const qsizetype before = m_rows.size() - head - tail;
    const qsizetype after = rows.size() - head - tail;
    const qsizetype rewritten = std::min(before, after);
    if (before == 0 && after == 0)
        return false;
    if (rewritten > 0) {
        std::copy(rows.begin() + head, rows.begin() + head + rewritten, m_rows.begin() + head);
        emit dataChanged(index(int(1 + head), 0), index(int(head + rewritten), m_columns - 1));
    }
    const int first = int(1 + head + rewritten);   // the model's row of the first row put in or taken out
    if (before > after) {
        beginRemoveRows({}, first, int(head + before));
        m_rows.remove(head + rewritten, before - after);
        endRemoveRows();
    } else if (after > before) {
        beginInsertRows({}, first, int(head + after));
        m_rows.insert(head + rewritten, after - before, QStringList());
        std::copy(rows.begin() + head + rewritten, rows.begin() + head + after, m_rows.begin() + head + rewritten);
        endInsertRows();
    }
    return true;
}

} // namespace stolvar
