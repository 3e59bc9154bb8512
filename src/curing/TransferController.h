#pragma once

#include <QObject>
#include <QPointer>
#include <QProgressDialog>
#include <QVector>

#include <atomic>

#include <functional>
#include <memory>

class QTableView;

namespace stolvar {

struct AppContext;
class CuringController;
struct CuringWidgets;
class LoggerImportDialog;
struct LoggerDay;
struct LoggerPreview;

// The commands that move temperatures and tables in and out of the program: the logger
// file import and the Excel export. Lives on the UI thread; a file is read on a worker.
class TransferController : public QObject
{
    Q_OBJECT

public:
    TransferController(AppContext& context, CuringWidgets& ui, CuringController& curing, QObject* parent = nullptr);

    // The standard-curing list as the register shows it, for the export.
    void setStandardList(std::function<const QTableView*()> list) { m_standardList = std::move(list); }

    // "导出Excel…": the standard-curing list as shown, every group of the register, both
    // same-condition tables of the selected group and the strength evaluation of every
    // grade, in one workbook.
    void exportWorkbook();

    // "导入温度记录…": the file is read and planned on a worker, piece by piece under a
    // progress dialog that can stop it, then previewed. One import at a time.
    void importLoggerFile();
    bool isImporting() const { return m_importing; }
    QProgressDialog* importProgress() const { return m_progress; }
    void showLoggerPreview(const LoggerPreview& preview);
    std::unique_ptr<LoggerImportDialog> createImportDialog(const LoggerPreview& preview);
    void storeLoggerDays(const QVector<LoggerDay>& days);

signals:
    // An import started or ended: the menu item is held meanwhile.
    void importRunningChanged(bool running);

private:
    // Shared with the worker reading the file.
    struct ImportProgress {
        std::atomic<qint64> bytes{0};
        std::atomic<bool> cancel{false};
    };

    void report(const QString& text);
    void showImportProgress(const std::shared_ptr<ImportProgress>& progress, qint64 size);
    void closeImportProgress();
    void setImporting(bool importing);

    AppContext& m_context;
    CuringWidgets& m_ui;
    CuringController& m_curing;
    std::function<const QTableView*()> m_standardList;
    QPointer<QProgressDialog> m_progress;
    bool m_importing = false;
};

} // namespace stolvar
