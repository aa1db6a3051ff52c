#pragma once

// What the search settings windows share: OK writes and closes, Refresh reads the scanner
// again, Cancel closes; a write that cannot be made says why and keeps the window open.

#include <QDialog>
#include <functional>
#include <optional>

class Prompter;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QPushButton;
struct ModelCapabilities;

class SearchWindow : public QDialog {
  Q_OBJECT
public:
  SearchWindow(Prompter& prompter, const char* name, const QString& title, QWidget* parent);

  QPushButton* cmdOK;
  QPushButton* cmdRefresh;

  // The actions behind the buttons: each returns false with the reason when it failed.
  std::function<bool(QString* why)> write;
  std::function<bool(QString* why)> read;

protected:
  // The window's own controls go here, above the buttons.
  QGridLayout* grid() const { return grid_; }
  QCheckBox* check(const QString& name, const QString& text = {});
  QLineEdit* line(const QString& name, int width = 70);
  QComboBox* combo(const QString& name, const QStringList& items);
  void ok();

  // The row of a ten-entry table: entries 1 to 9 in rows 1 to 9, entry 0 in row 10.
  static int rowOfEntry(int entry) { return entry == 0 ? 10 : entry; }
  // Heads the columns of such a table (row 0) and numbers its rows.
  void tableHeads(const QStringList& heads);

  // A frequency typed in display form, as the scanner's eight digits; an empty box or 0 is
  // "00000000". nullopt (with why) when it is no frequency the model receives.
  // The scanner's eight digits in display form; "00000000" (no frequency) as an empty box.
  static QString displayFrequency(const QString& scannerForm);
  static std::optional<QString> scannerFrequency(const QString& text,
                                                 const ModelCapabilities& model, QString* why);

  Prompter& prompter_;

private:
  QGridLayout* grid_;
};
