// The save-folder chooser behind button 1015 "浏 览".
#pragma once

namespace qz {

class MainWindow;

/// Opens the folder picker ("保存目录") over the main window and puts the
/// chosen folder's full path into edit 1014; cancelling empties the box.
/// Runs on the window thread.
void ChooseSaveFolder(MainWindow& window);

}  // namespace qz
