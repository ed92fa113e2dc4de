#pragma once
// Settings of controls: lists in VX.INI shown in combo and list boxes, entry controls written
// through key descriptors, and fonts.
#include <string>

#include "core/settings/Vxini.h"

class QComboBox;
class QFont;
class QListWidget;
class QWidget;

namespace vx {

void LoadComboFromIniList(const std::string& Section, QComboBox* ComboBox);
void LoadListBoxFromIniList(const std::string& Section, QListWidget* ListBox);
void AppendComboFromIniList(const std::string& Section, QComboBox* ComboBox);
void SaveComboToIniList(const std::string& Section, QComboBox* ComboBox);
void SaveListBoxToIniList(const std::string& Section, QListWidget* ListBox);

// The value of an entry control: a spin box as its integer value, a line edit or decimal spin
// box as its text, a check box as "1"/"0", any other control as " ".
TControlValue ControlValueOf(QWidget* Control);
void WriteControl(TVxIniFile& Ini, const TStudyOptionRec& Key, QWidget* Control);
std::string CheckBoxValueText(QWidget* Control);

// Name, size and style from a VX.INI section (Tahoma 7, plain, when missing).
void LoadFontSettings(QFont& Font, const std::string& Section);

}  // namespace vx
