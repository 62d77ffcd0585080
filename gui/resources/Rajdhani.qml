import QtQuick 2.15

// The heading face; the file sits beside the documents in the resource tree.
FontLoader {
    source: "Rajdhani-Regular.ttf"
}
