#pragma once

// The custom fleet map of a Motorola type I system: a size code for each of its eight blocks.

#include <QDialog>
#include <array>

class QComboBox;

class TfrmFleetmap : public QDialog {
  Q_OBJECT
public:
  explicit TfrmFleetmap(QWidget* parent = nullptr);
  // Shows map (eight hexadecimal digits); returns the map chosen, or empty when cancelled.
  QString edit(const QString& map);

  std::array<QComboBox*, 8> cmbBlock{};
};
