.pragma library

// The terms of use that TermsOfUse.qml shows, as rich text (the subset of HTML that a Text item
// with textFormat: Text.RichText renders). Kept as a script so the page has it at once, without
// reading a file at run time. Import with:  import "TermsOfUse.js" as KTerms  and show KTerms.html.

var html = `<html>
<head><meta charset="utf-8"><title>Terms of use</title></head>
<body>
<p>These terms cover the Kalio Display Controller: the program KalioCenter, the updater Relaunchor that
it starts, and the hub service Hubvane that the updater installs. Please read them before you use the
program. If you do not accept them, choose &quot;I do not accept the terms of the agreement&quot;: the
program then closes without changing anything on your computer or your monitors.</p>

<h3>1. What the program does</h3>
<ul>
<li>It recognises the Kalio monitors attached to this computer and reads and changes their picture
settings (brightness, contrast, colour temperature, picture modes and the others shown on the DISPLAY
page) over the monitor's video cable (DDC/CI).</li>
<li>It switches the lighting of monitors that have RGB LEDs through the monitor's USB connection. For
the music effects it measures the loudness of the sound your computer plays; the sound itself is not
recorded or stored.</li>
<li>If you turn Razer Chroma following on, the monitor's LEDs take the colours that Razer's software on
this computer broadcasts.</li>
<li>It looks for newer versions of the program and newer firmware for your monitor, and offers them
to you. Nothing is installed unless you choose &quot;Update Now&quot;.</li>
<li>It writes a log file for each day into your temporary folder. The logs stay on this computer.</li>
</ul>

<h3>2. What the program sends over the internet</h3>
<p><b>Usage reports.</b> Each time you change a setting, a picture mode, a lighting effect or a lighting
colour, the program sends one short report to the Google Analytics web service. A report holds the
model name of the monitor (for example &quot;QA520&quot;), what kind of change you made and the new value
(for example &quot;RGB&quot; and &quot;Rainbow&quot;), and a random number that is made up anew for every
report, so two reports cannot be linked to each other or to you. Reports do not contain your name,
the monitor's serial number, your files or anything else about your computer. As with any connection,
the receiving service sees the internet address the report comes from. Reports are sent without
encryption.</p>
<p><b>Update checks.</b> A few seconds after it starts, the program downloads a small version file
from the maker's download server. With one monitor attached it also downloads the firmware version
file for that monitor's model; the model name is part of the address it asks for.</p>
<p><b>Banners.</b> The program asks the maker's content service for the pictures, captions and links
shown in its banner area. Pictures are loaded from the addresses that service names.</p>
<p><b>How to avoid these connections.</b> The program has no switch for them. If you do not want them,
block internet access for KalioCenter.exe and Relaunchor.exe (for example with a rule in your
firewall) or use the program while the computer is offline. Monitor settings and lighting work fully
without a connection; you will then see the built-in banners and no update notices.</p>

<h3>3. Software updates</h3>
<p>When you choose &quot;Update Now&quot; for a new program version, KalioCenter closes and Relaunchor
downloads the new program files from the maker's download server into the program's folder,
replacing the old ones, and then starts the program again. Downloaded files are not checked against a
digital signature: the update is only as trustworthy as the connection to the maker's server. Keep the
computer connected and switched on until the program has started again.</p>

<h3>4. Firmware updates and their risks</h3>
<p>A firmware update rewrites the software inside your monitor through its USB connection. It is
offered only when exactly one Kalio monitor is attached. Before the update Relaunchor installs and
starts the Hubvane service (see below), because the monitor's USB hub must stay awake while it is
written.</p>
<ul>
<li>Keep the monitor and the computer switched on, and leave the monitor's power cable, video cable and
USB cable connected, until the updater reports that it has finished and restarts the program.</li>
<li>Do not use the monitor's buttons, put the computer to sleep or start other programs that control the
monitor during the update.</li>
<li>An interrupted or failed firmware update can leave the monitor unable to show a picture; it may then
need to be repaired by the maker's service. The monitor's own settings may return to their factory
values after an update.</li>
</ul>
<p>Only start a firmware update if you accept these risks.</p>

<h3>5. The hub service</h3>
<p>Hubvane is a Windows service that runs with system rights. It stops Windows from powering down the
monitor's USB hub to save energy, so that lighting and firmware updates keep working. It carries a
small kernel driver that is only installed when another program asks the service for it. You can
remove the service with &quot;Hubvane.exe -remove&quot; from the program's folder, run as administrator.</p>

<h3>6. Other companies' products</h3>
<p>Razer, Razer Chroma and Razer Synapse are trademarks of Razer Inc.; Thermaltake and TT RGB PLUS are
trademarks of Thermaltake Technology Co., Ltd. Working together with their products needs their own
software, which comes with its own terms. Links in this program to other companies' web sites are
given for your convenience; we do not control those sites.</p>

<h3>7. No warranty</h3>
<p>The program is provided &quot;as is&quot;, without warranty of any kind, express or implied, including
the warranties of merchantability, fitness for a particular purpose and non-infringement. To the extent
the law allows, the maker is not liable for any damage, loss of data or loss of use arising from using
the program, its updates or firmware updates, even if advised of the possibility of such damage. Some
countries do not allow these limits; there they apply only as far as the law permits.</p>

<h3>8. Open-source components</h3>
<p>The program is built with the following components, under their own licences:</p>
<ul>
<li><b>Qt 5</b> (The Qt Company Ltd. and other contributors), used under the GNU Lesser General Public
License version 3. You may replace the Qt libraries that come with the program with your own build of
them; the Qt source code is available from the Qt Project at https://download.qt.io/.</li>
<li><b>Muli</b> typeface, Copyright 2016 The Muli Project Authors
(https://github.com/googlefonts/MuliFont), and <b>Rajdhani</b> typeface, Copyright (c) 2014 Indian Type
Foundry (info@indiantypefoundry.com). Both are licensed under the SIL Open Font License, Version 1.1
(https://openfontlicense.org). The full licence texts, Muli-OFL.txt and Rajdhani-OFL.txt, come with
the program's source code beside the fonts and are built into the program with them.</li>
<li><b>JSON for Modern C++</b>, Copyright (c) 2013-2022 Niels Lohmann, under the MIT License:<br>
Permission is hereby granted, free of charge, to any person obtaining a copy of this software and
associated documentation files (the &quot;Software&quot;), to deal in the Software without restriction,
including without limitation the rights to use, copy, modify, merge, publish, distribute, sublicense,
and/or sell copies of the Software, and to permit persons to whom the Software is furnished to do so,
subject to the following conditions: The above copyright notice and this permission notice shall be
included in all copies or substantial portions of the Software. THE SOFTWARE IS PROVIDED &quot;AS
IS&quot;, WITHOUT WARRANTY OF ANY KIND, EXPRESS OR IMPLIED, INCLUDING BUT NOT LIMITED TO THE WARRANTIES
OF MERCHANTABILITY, FITNESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT. IN NO EVENT SHALL THE AUTHORS
OR COPYRIGHT HOLDERS BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER LIABILITY, WHETHER IN AN ACTION OF
CONTRACT, TORT OR OTHERWISE, ARISING FROM, OUT OF OR IN CONNECTION WITH THE SOFTWARE OR THE USE OR
OTHER DEALINGS IN THE SOFTWARE.</li>
</ul>

<h3>9. Your agreement</h3>
<p>By choosing &quot;I accept the terms of the agreement&quot; and Finish you agree to these terms. The
program remembers your choice in the file DownloadConfig.ini in its folder and does not ask again; if
you delete that file, it asks again at the next start.</p>
</body>
</html>`
