#pragma once

#include "model/register/GroupStore.h"
#include "model/register/ProjectTreeUpdate.h"

#include <QObject>

#include <functional>
#include <optional>

namespace stolvar {

struct AppContext;
class Database;
class RegisterController;
struct RegisterWidgets;

// The buttons of "试块管理", "标养状态" and "同养状态": every change the clerk makes to
// the register by hand. Input is checked before anything is written. The writes go through
// the register's write queue, in their order; the views follow when each one has landed. A failed write is reported and changes nothing else.
class GroupEditor : public QObject
{
    Q_OBJECT
public:
    GroupEditor(AppContext& ctx, RegisterWidgets& ui, RegisterController& tree, QObject* parent = nullptr);

    void addSpecimenGroup();
    void renameProject();
    void changePosition();
    void changeStrengthGrade();
    void changeCastingDate();
    void changeGroupCounts();
    void deleteSelectedGroup();
    void setStandardStatus(const QString& state, const QString& noPositionMessage);
    void setSameConditionStatus(const QString& state);
    void stepCastingDate(int days);

signals:
    // A group was added, changed or deleted: every view of the register follows.
    void registerChanged();

private:
    using ProjectsRead = std::optional<TouchedProjects>;
    void treeChanged(const QStringList& projects, const ProjectsRead& read);
    void groupChanged();
    bool requireDatabase();
    bool checkWidths(const QStringList& texts);
    bool confirmMerge(const QString& project, const QString& newName);
    // A write's outcome, with the connection's error of a failed one, read where it failed.
    struct StoredEdit {
        WriteResult result = WriteResult::Failed;
        QString error;
        ProjectsRead projects;   // those a change of the tree touched, read once it was stored
    };
    using Edit = std::function<WriteResult(Database&)>;
    // Stores `edit` in the open register; `done` follows a write that was done, while that
    // register is still the open one.
    void write(Edit edit, std::function<void()> done, const QString& duplicateMessage = {});
    // The same for a change of these projects' nodes: once it is stored, the same thread
    // reads them again, so the tree takes them without a query on the UI thread.
    void writeTreeEdit(Edit edit, const QStringList& projects, std::function<void(const ProjectsRead&)> done,
                       const QString& duplicateMessage = {});
    void writeState(std::function<std::optional<QString>(Database&)> edit,
                    std::function<void(const std::optional<QString>&)> landed);
    bool reportWrite(const StoredEdit& stored, const QString& duplicateMessage);
    void error(const QString& text, bool withIcon);
    void sameStateNotStored();
    void deleteProjectNode();
    void deleteRowsWithoutKey();

    AppContext& m_ctx;
    RegisterWidgets& m_ui;
    RegisterController& m_tree;
};

} // namespace stolvar
