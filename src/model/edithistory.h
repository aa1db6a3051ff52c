#pragma once

// Undo and redo of the user's edits to the programming. An edit runs inside an
// EditHistory::Scope; when the outermost scope ends, what changed in the store becomes one
// step of the undo stack. Steps follow records by the tables' serial numbers rather than by
// position, so a step still undoes cleanly after records were purged or appended elsewhere
// (a save, the auto-store of hits). Replacing the whole store (a file opened, a download,
// Clear) empties the history.

#include <QObject>
#include <QString>
#include <memory>

class ProgrammingStore;
class QUndoStack;
struct StoreState;

class EditHistory : public QObject {
  Q_OBJECT
public:
  explicit EditHistory(ProgrammingStore& store, QObject* parent = nullptr);
  ~EditHistory() override;

  // Records one user action. Scopes nest: only the outermost one makes a step, so an
  // action built from smaller ones is undone as a whole.
  class Scope {
  public:
    Scope(EditHistory& history, const QString& text);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

  private:
    EditHistory& history_;
    bool outermost_;
  };

  QUndoStack& stack() { return *stack_; }
  bool canUndo() const;
  bool canRedo() const;
  void undo();
  void redo();
  void clear();
  // Steps kept; older ones are dropped.
  static constexpr int kLimit = 100;

Q_SIGNALS:
  // An undo or redo changed the store.
  void applied();

private:
  void open(const QString& text);
  void close();

  ProgrammingStore& store_;
  QUndoStack* stack_;
  int depth_ = 0;
  QString text_;
  std::unique_ptr<StoreState> before_;
};
