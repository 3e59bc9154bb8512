#pragma once

class QTableView;
class QWidget;

namespace stolvar {

struct RegisterWidgets;

// The tree and the standard-curing list with its caption, at their designed places in the
// central area.
void BuildRegisterList(QWidget* central, RegisterWidgets& ui);
class StandardListModel;

// The standard-curing list's grid over rows of its own (returned, owned by the grid):
// 9 columns of 60 pixels, the header row 20 pixels high and the groups' rows 30.
StandardListModel* SetupStandardListGrid(QTableView* grid);

// The register's part of page 3 "数据管理": the search, the selected group's states and the
// group editor, each control named as its objectName. The same-condition state box leaves
// room under its state for the curing outlook (RegisterWidgets::sameConditionGroup).
void BuildRegisterDataControls(QWidget* page, RegisterWidgets& ui);

} // namespace stolvar
