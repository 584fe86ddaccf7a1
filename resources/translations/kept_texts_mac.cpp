// Texts of the macOS program's Chinese translation that no source file
// shows (any more) or that the form marks as not translatable. lupdate reads
// this file so that it keeps their messages; it is never compiled.
// "ON" and "OFF" keep an empty finished translation, so they stay English.

QT_TRANSLATE_NOOP("MainWindow1", "ON")
QT_TRANSLATE_NOOP("MainWindow1", "OFF")
QT_TRANSLATE_NOOP("MainWindow1", "About Tonvale Editor")
QT_TRANSLATE_NOOP("MainWindow1", "About Zeltor QMX Editor")
QT_TRANSLATE_NOOP("MainWindow1", "Preset \n Sounds")
QT_TRANSLATE_NOOP("MainWindow1", "Pad \n Settings")
QT_TRANSLATE_NOOP("MainWindow1", "Kit \n Chain")
QT_TRANSLATE_NOOP("MainWindow1", "KIT CHIAN \r\nFUNCTION")
QT_TRANSLATE_NOOP("MainWindow1", "DEL ")
QT_TRANSLATE_NOOP("MainWindow1", "Kit List")
QT_TRANSLATE_NOOP("MainWindow1", "The range of kit number is 1~100.")
QT_TRANSLATE_NOOP("MainWindow1", "Wrong data in file：")
QT_TRANSLATE_NOOP("MainWindow1", "Create A New Sound Group")
QT_TRANSLATE_NOOP("MainWindow1", "Link Group:")
