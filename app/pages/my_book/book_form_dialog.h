#pragma once
// The book form in its dialog: "新建作品" for a new book in a category, "修改作品信息" for an
// existing book. The form shows the cover (a click picks another), the name, author and label
// rows (Enter saves) and the description. The dialog's right button saves; a successful save
// closes the dialog, a refused one keeps it open with the typed text. onDismiss runs whenever the
// dialog has closed, saved or cancelled.
#include <QWidget>
#include <functional>

class BookFormController;
class RvTextFiled;
class QLabel;

void addBookDialog(qint64 pid, std::function<void()> onDismiss);
void editBookDialog(qint64 bookId, std::function<void()> onDismiss);

class BookFormView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCoverWidth = 129;
    static constexpr int kCoverHeight = 172;
    static inline const QString kPickTitle = QStringLiteral("选择封面图片");

    // Takes the controller.
    explicit BookFormView(BookFormController* controller, QWidget* parent = nullptr);

    BookFormController* controller() const { return _controller; }
    RvTextFiled* nameField() const { return _name; }
    RvTextFiled* authorField() const { return _author; }
    RvTextFiled* labelField() const { return _label; }
    RvTextFiled* descriptionField() const { return _description; }
    QWidget* coverButton() const { return _cover; }

    // Saves; closes the dialog around the form when the save went through.
    void save();
    // The cover click: the list "删除封面"/"更换封面" when the book has a cover, else the picker.
    void onCoverTap();

private:
    void pickCover();
    void showCover();
    void takeTexts();

    BookFormController* _controller;
    QWidget* _cover;
    QLabel* _coverPicture;
    RvTextFiled* _name;
    RvTextFiled* _author;
    RvTextFiled* _label;
    RvTextFiled* _description;
};
