#pragma once

#include <QAbstractTableModel>
#include <QFont>
#include <QStringList>
#include <QVector>

namespace stolvar {

// The standard-curing list's texts: a header row, then one row per group in its own font.
// The grid, its print and its spreadsheet read them from here. A refill keeps the rows
// that read the same at both ends and puts in, takes out or rewrites only the run between
// them: adding a group to a project of 10,000 inserts one row, and the view lays out,
// measures and paints that row alone.
class StandardListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using Rows = QVector<QStringList>;

    explicit StandardListModel(int columns, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Shows the header and the rows below it, those in `font`; true when anything changed.
    bool show(const QStringList& header, const Rows& rows, const QFont& font);
    const Rows& rows() const { return m_rows; }

private:
    bool showRows(const Rows& rows);
    QStringList m_header;
    Rows m_rows;
    QFont m_font;
    int m_columns;
};

} // namespace stolvar
