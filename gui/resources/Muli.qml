import QtQuick 2.15

// The body face; the file sits beside the documents in the resource tree.
FontLoader {
    source: "./Muli-Regular.ttf"
}
