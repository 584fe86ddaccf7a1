#pragma once
// The main window's form, built in a unit of its own (mainwindow1_form.cpp).

class QMainWindow;
class Ui_MainWindow1;

// Runs the form's generated setupUi on the window.
void setupMainWindowForm(Ui_MainWindow1* ui, QMainWindow* window);
