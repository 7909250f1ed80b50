// RulesDialog: the box that shows the rules page by page: a title, a rule
// text and the page's frame of a picture strip, with Next (button 3) and
// Previous (button 4) when there is more than one page and Done (button 1)
// to close.  Everything comes from the shared layout (ConfigFileRulesDialog).
//
// The button controls are the layout's; the box keeps the items it made
// for them and clears a control's item when it goes, so no control keeps
// an item of a deleted box.  A layout without pages shows no page text and
// turns no pages; a button without a picture makes no item, and the items
// that exist behave as usual.  Main thread only.
#pragma once

#include <utility>
#include <vector>

#include "framework/dialogs/CastMemberDialogResizable.h"

class ConfigFileRulesDialog;
class Control;
class ControlButton;

class RulesDialog : public CastMemberDialogResizable {
 public:
  static constexpr int kDoneId = 1;
  static constexpr int kNextId = 3;
  static constexpr int kPrevId = 4;
  static constexpr int kPictureId = -1;

  RulesDialog(ConfigFileRulesDialog* layout, Cast* cast, int id, DialogAttributes* attributes,
              DialogListener* listener);
  ~RulesDialog() override;

  // The items of the current page.
  virtual void AddItems();
  void DialogButtonClicked(int dialog, int button, int value) override;

  int GetPage() const { return _page; }
  DialogItem* GetNextItem() const { return _nextItem; }
  DialogItem* GetPrevItem() const { return _prevItem; }
  DialogItem* GetDoneItem() const { return _doneItem; }
  DialogItem* GetTitleItem() const { return _titleItem; }
  DialogItem* GetRuleItem() const { return _ruleItem; }
  DialogItem* GetPictureItem() const { return _pictureItem; }

 private:
  // The button of the control, noted as this box's.
  DialogItem* AddButtonControl(ControlButton* button, int id, int exitCode);
  void ShowPage();

  // Fields in order.
  int _page = 1;
  ConfigFileRulesDialog* _layout;  // not owned
  DialogItem* _titleItem = nullptr;
  DialogItem* _ruleItem = nullptr;
  DialogItem* _pictureItem = nullptr;
  DialogItem* _doneItem = nullptr;
  DialogItem* _nextItem = nullptr;
  DialogItem* _prevItem = nullptr;
  std::vector<std::pair<Control*, DialogItem*>> _made;
};
