// A drag source for the end-to-end tests: a small window that, when the mouse is pressed on
// it, drags the files named on its command line (as bytes) as a uri-list, and prints what the
// target under the pointer says of it and how the drag ended.
#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QWidget>
#include <cstdio>
#include <string>

namespace {

std::string UriOf(const std::string& Name) {
  static const char Hex[] = "0123456789ABCDEF";
  std::string Uri = "file://";
  for (unsigned char C : Name) {
    if ((C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || (C >= '0' && C <= '9') || C == '/' ||
        C == '.' || C == '-' || C == '_') {
      Uri += static_cast<char>(C);
    } else {
      Uri += '%';
      Uri += Hex[C >> 4];
      Uri += Hex[C & 15];
    }
  }
  return Uri;
}

class TSource : public QWidget {
 public:
  explicit TSource(QByteArray List) : FList(std::move(List)) {
    setWindowTitle("drag source");
    setFixedSize(120, 80);
  }

 protected:
  void mousePressEvent(QMouseEvent*) override {
    auto* Data = new QMimeData;
    Data->setData("text/uri-list", FList);
    auto* Drag = new QDrag(this);
    Drag->setMimeData(Data);
    // the test releases the button only once a target has said it takes the drop
    QObject::connect(Drag, &QDrag::actionChanged, [](Qt::DropAction Action) {
      std::printf("drag action: %d\n", static_cast<int>(Action));
      std::fflush(stdout);
    });
    const Qt::DropAction Done = Drag->exec(Qt::CopyAction);
    std::printf("drag done: %d\n", static_cast<int>(Done));
    std::fflush(stdout);
  }

 private:
  QByteArray FList;
};

}  // namespace

int main(int argc, char** argv) {
  QByteArray List;
  for (int I = 1; I < argc; ++I) List += QByteArray::fromStdString(UriOf(argv[I]) + "\r\n");
  QApplication App(argc, argv);
  TSource Source(List);
  Source.move(600, 500);
  Source.show();
  return App.exec();
}
