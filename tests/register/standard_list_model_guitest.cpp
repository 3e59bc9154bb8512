#include "register/StandardListModel.h"

#include <QFont>

#include <gtest/gtest.h>

#include <string>

namespace stolvar {
namespace {

using Rows = StandardListModel::Rows;

// What a view keeps of the model: it reads a row when the model says the row was put in or
// changed, and forgets it when the model says it was taken out. After every refill it must
// hold what the model holds, or the grid would show stale rows.
class CachingView
{
public:
    explicit CachingView(StandardListModel& model) : m_model(model)
    {
        for (int r = 0; r < model.rowCount(); ++r)
            m_rows << read(r);
        QObject::connect(&model, &QAbstractItemModel::rowsInserted, [this](const QModelIndex&, int first, int last) {
            for (int r = first; r <= last; ++r)
                m_rows.insert(r, read(r));
            rowsRead += last - first + 1;
        });
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved, [this](const QModelIndex&, int first, int last) {
            m_rows.remove(first, last - first + 1);
            rowsDropped += last - first + 1;
        });
        QObject::connect(&model, &QAbstractItemModel::dataChanged, [this](const QModelIndex& from, const QModelIndex& to) {
            for (int r = from.row(); r <= to.row(); ++r)
                m_rows[r] = read(r);
            rowsRead += to.row() - from.row() + 1;
        });
    }

    // Every row as the model holds it now.
    Rows modelRows() const
    {
        Rows all;
        for (int r = 0; r < m_model.rowCount(); ++r)
            all << read(r);
        return all;
    }
    const Rows& rows() const { return m_rows; }
    int rowsRead = 0;
    int rowsDropped = 0;

private:
    // A row's texts, and for a group's row the font's size as one more cell.
    QStringList read(int row) const
    {
        QStringList cells;
        for (int c = 0; c < m_model.columnCount(); ++c)
            cells << m_model.index(row, c).data().toString();
        const QVariant font = m_model.index(row, 0).data(Qt::FontRole);
        cells << (font.isValid() ? QString::number(font.value<QFont>().pointSizeF()) : QStringLiteral("grid font"));
        return cells;
    }
    StandardListModel& m_model;
    Rows m_rows;
};

// Rows as one readable text, for the messages of a failed comparison.
std::string Text(const Rows& rows)
{
    QStringList lines;
    for (const QStringList& row : rows)
        lines << row.join(u'|');
    return lines.join(u'\n').toStdString();
}

const QStringList kHeader = {QStringLiteral("部位"), QStringLiteral("日期")};

// Rows of two cells from letters: "AB" is rows A and B.
Rows Letters(const char* letters)
{
    Rows rows;
    for (const char* l = letters; *l; ++l)
        rows << QStringList{QString(QChar(*l)), QStringLiteral("%1日").arg(int(*l))};
    return rows;
}

QFont Sized(double points)
{
    QFont font;
    font.setPointSizeF(points);
    return font;
}

// Every kind of refill leaves a caching view with the new rows, and it reads only the rows
// that differ: one group added or deleted is one row put in or taken out.
TEST(StandardListModelTest, ARefillSignalsWhatChangedAndNoMore)
{
    const struct {
        const char* before;
        const char* after;
        int read;      // rows the view reads again
        int dropped;   // rows it forgets
    } cases[] = {
        {"ABCDEFGH", "ABCDEFGH", 0, 0},
        {"ABCDEFGH", "ABCXDEFGH", 1, 0},   // a group added in the middle
        {"ABCDEFGH", "XABCDEFGH", 1, 0},
        {"ABCDEFGH", "ABCDEFGHX", 1, 0},
        {"ABCDEFGH", "ABCEFGH", 0, 1},     // a group deleted
        {"ABCDEFGH", "BCDEFGH", 0, 1},
        {"ABCDEFGH", "ABCDEFG", 0, 1},
        {"ABCDEFGH", "ABCXEFGH", 1, 0},    // a group changed
        {"ABCDEFGH", "ABXYEFGH", 2, 0},
        {"ABCDEFGH", "ABXYZEFGH", 3, 0},   // two changed, one added
        {"ABC", "XY", 2, 1},               // another project
        {"XY", "ABC", 3, 0},
        {"", "ABC", 3, 0},
        {"ABC", "", 0, 3},
        {"AAA", "AA", 0, 1},               // rows that read alike
        {"ABA", "AA", 0, 1},
        {"AA", "ABA", 1, 0},
    };
    for (const auto& c : cases) {
        const QString name = QStringLiteral("%1 → %2").arg(QLatin1String(c.before), QLatin1String(c.after));
        StandardListModel model(2);
        model.show(kHeader, Letters(c.before), Sized(10));
        CachingView view(model);
        EXPECT_EQ(model.show(kHeader, Letters(c.after), Sized(10)), c.read + c.dropped > 0) << name.toStdString();
        EXPECT_EQ(Text(model.rows()), Text(Letters(c.after))) << name.toStdString();
        EXPECT_EQ(Text(view.rows()), Text(view.modelRows())) << name.toStdString();
        EXPECT_EQ(view.rowsRead, c.read) << name.toStdString();
        EXPECT_EQ(view.rowsDropped, c.dropped) << name.toStdString();
    }
}

// The header row is in the grid's font, the groups in the list's font size: a new size
// reaches every group's row, also those whose texts stay.
TEST(StandardListModelTest, ANewHeaderOrFontReachesTheRowsThatShowIt)
{
    StandardListModel model(2);
    EXPECT_EQ(model.rowCount(), 1) << "the header row, empty until the first fill";
    EXPECT_EQ(model.index(0, 1).data().toString(), QString());
    model.show(kHeader, Letters("ABC"), Sized(10));
    CachingView view(model);

    EXPECT_TRUE(model.show(kHeader, Letters("ABXC"), Sized(7)));
    EXPECT_EQ(Text(view.rows()), Text(view.modelRows()));
    EXPECT_EQ(view.rows()[1].last(), "7");
    EXPECT_EQ(view.rows()[4].last(), "7");
    EXPECT_EQ(view.rows()[0].last(), "grid font");

    EXPECT_TRUE(model.show({QStringLiteral("位置"), QStringLiteral("日期")}, Letters("ABXC"), Sized(7)));
    EXPECT_EQ(view.rows()[0].first(), "位置");
    EXPECT_FALSE(model.show({QStringLiteral("位置"), QStringLiteral("日期")}, Letters("ABXC"), Sized(7)));
}

} // namespace
} // namespace stolvar
