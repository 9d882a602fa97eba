// The main window's template.
#include "app/main_window_template.h"

namespace qz {

const std::vector<ControlTemplate>& MainWindowTemplate() {
  using K = ControlKind;
  static const std::vector<ControlTemplate> controls = {
      {1001, K::kGroupBox, "登录QQ", 3, 3, 166, 51, kPlain},
      {1002, K::kLabel, "QQ号码:", 9, 18, 33, 9, kPlain},
      {1003, K::kLabel, "QQ密码:", 9, 36, 30, 10, kPlain},
      {1004, K::kEdit, "", 39, 15, 84, 15, kDigitsOnly},
      {1005, K::kEdit, "", 39, 33, 84, 15, kPassword},
      {1006, K::kButton, "登 录", 126, 15, 39, 15, kCentred},
      {1007, K::kButton, "退出", 126, 33, 39, 15, kPlain},
      {1008, K::kGroupBox, "查看相册", 174, 3, 159, 51, kPlain},
      {1009, K::kLabel, "好友QQ号码:", 180, 18, 48, 9, kPlain},
      {1010, K::kEdit, "", 225, 15, 102, 15, kDigitsOnly | kCentred},
      {1011, K::kButton, "获取好友QQ相册列表", 180, 33, 147, 15, kPlain},
      {1012, K::kGroupBox, "下载选项", 3, 57, 330, 54, kPlain},
      {1013, K::kLabel, "相片保存目录:", 9, 72, 54, 9, kPlain},
      {1014, K::kEdit, "", 60, 69, 225, 15, kPlain},
      {1015, K::kButton, "浏 览", 288, 69, 39, 15, kPlain},
      {1016, K::kLabel, "相片保存方式:", 9, 93, 54, 9, kPlain},
      {1017, K::kComboBox, "", 60, 90, 81, 12, kPlain},
      {1018, K::kButton, "开始下载选中相册", 231, 90, 96, 15, kPlain},
      {1020, K::kStatusBar, "", 0, 0, 0, 0, kPlain},
      {1019, K::kLabel, "下载线程:", 147, 93, 39, 9, kPlain},
      {1021, K::kEdit, "20", 183, 90, 27, 15, kDigitsOnly | kCentred},
  };
  return controls;
}

}  // namespace qz
