#pragma once
// Building blocks of the editor forms: every control gets its object name, every field a
// caption tied to it (the label's buddy and the field's accessible name), so that screen
// readers and tests find each field by what it is called.

#include <QString>

#include <span>
#include <string_view>

#include "config/editor_program.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QWidget;

namespace kovl {

QString ObjectName(std::string_view name);

// The caption of `field`: a label with the field as its buddy; the field's accessible name is
// `accessibleName`, or the caption when that is empty.
QLabel* CaptionFor(QWidget* field, const QString& caption, const QString& accessibleName = {});

QLineEdit* NewTextField(std::string_view name, const QString& accessibleName);
QSpinBox* NewSpin(std::string_view name, SpinRange range, const QString& accessibleName);
QComboBox* NewList(std::string_view name, std::span<const std::string_view> items,
                   const QString& accessibleName);
// What NewList sets up, on a list of a class of its own.
void SetUpList(QComboBox* list, std::string_view name, std::span<const std::string_view> items,
               const QString& accessibleName);
// A tonnage field: right-aligned, wide enough for "0 000,00".
void FitTonnes(QLineEdit* field);
QCheckBox* NewCheck(std::string_view name, const QString& caption);
QGroupBox* NewGroup(std::string_view name, const QString& caption);
QPushButton* NewButton(std::string_view name, const QString& caption);

// Sets a list's selection without announcing it as the user's choice (-1 selects nothing).
void SelectQuietly(QComboBox* list, int index);

} // namespace kovl
