import QtQuick 2.15

// The image adjustments: sliders with their range, or option lists from the model's options.
ListModel {
    ListElement { name: "Hertz Limiter"; isSlider: false; enable: true; title: ""; from: 0; to: 0 }
    ListElement { name: "Response Time"; isSlider: false; enable: true; title: ""; from: 0; to: 0 }
    ListElement { name: "Black Stabilization"; isSlider: true; enable: true; title: "0-22 Levels"; from: 0; to: 22 }
    ListElement { name: "Sharpness"; isSlider: false; enable: true; title: ""; from: 0; to: 0 }
    ListElement { name: "Brightness"; isSlider: true; enable: true; title: "0-100 Levels"; from: 0; to: 100 }
    ListElement { name: "Blue Light Filter"; isSlider: true; enable: true; title: "0-100 Levels"; from: 0; to: 100 }
    ListElement { name: "Color Temperature"; isSlider: false; enable: true; title: ""; from: 0; to: 0 }
    ListElement { name: "Contrast"; isSlider: true; enable: true; title: "0-100 Levels"; from: 0; to: 100 }
    ListElement { name: "Gamma"; isSlider: false; enable: true; title: ""; from: 0; to: 0 }
}
