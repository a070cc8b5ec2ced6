<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>AtomicFile</name>
    <message>
        <source>「%1」に書き込めません: %2</source>
        <translation>Cannot write &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>FIFO (名前付きパイプ)</source>
        <translation>a FIFO (named pipe)</translation>
    </message>
    <message>
        <source>文字型デバイス</source>
        <translation>a character device</translation>
    </message>
    <message>
        <source>ブロック型デバイス</source>
        <translation>a block device</translation>
    </message>
    <message>
        <source>フォルダ</source>
        <translation>a folder</translation>
    </message>
    <message>
        <source>ソケット</source>
        <translation>a socket</translation>
    </message>
    <message>
        <source>特殊なファイル</source>
        <translation>a special file</translation>
    </message>
    <message>
        <source>通常のファイルではありません。%1です。</source>
        <translation>Not a regular file: it is %1. </translation>
    </message>
    <message>
        <source>そのままにしてあります。</source>
        <translation>It was left as it is.</translation>
    </message>
</context>
<context>
    <name>Sites</name>
    <message>
        <source>観測地の名前を入力してください。</source>
        <translation>Enter a name for the site.</translation>
    </message>
    <message>
        <source>緯度</source>
        <translation>The latitude</translation>
    </message>
    <message>
        <source>経度</source>
        <translation>The longitude</translation>
    </message>
    <message>
        <source>標高</source>
        <translation>Elevation</translation>
    </message>
    <message>
        <source>%1 は %2 から %3 までです。</source>
        <translation>%1 lies between %2 and %3.</translation>
    </message>
    <message>
        <source>観測地の名前「%1」に改行などの制御文字は使えません。</source>
        <translation>The site name &quot;%1&quot; holds a line break or another control character.</translation>
    </message>
    <message>
        <source>観測地の名前「%1」が長すぎます。%2 文字までです。</source>
        <translation>The site name &quot;%1&quot; is too long: at most %2 characters.</translation>
    </message>
    <message>
        <source>タイムゾーン「%1」は使えません。IANA の名前 (例: %2) か UTC+09:00 の形で指定してください (JST などの略称は使えません)。</source>
        <translation>The time zone &quot;%1&quot; cannot be used: give an IANA name (such as %2) or an offset such as UTC+09:00 (not an abbreviation such as JST).</translation>
    </message>
</context>
<context>
    <name>TCaptureCheckWindow</name>
    <message>
        <source>ずれを %1 倍に拡大</source>
        <translation>offsets enlarged %1 times</translation>
    </message>
    <message>
        <source>キャプチャの確認</source>
        <translation>Check a capture</translation>
    </message>
    <message>
        <source>開く(&amp;O)...</source>
        <translation>&amp;Open...</translation>
    </message>
    <message>
        <source>2 枚プリズムの補正器</source>
        <translation>Two-prism corrector</translation>
    </message>
    <message>
        <source>ウェッジ (主ウィンドウのプリズム角度)</source>
        <translation>Wedge (the main window&apos;s prism angle)</translation>
    </message>
    <message>
        <source>天頂の方向 (上端から右回り)(&amp;Z):</source>
        <translation>&amp;Zenith (clockwise from the top edge):</translation>
    </message>
    <message>
        <source>コピー(&amp;C)</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>中止</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>撮影時の補正器(&amp;R):</source>
        <translation>Co&amp;rrector during the capture:</translation>
    </message>
    <message>
        <source>撮影時のレバー(&amp;L):</source>
        <translation>&amp;Lever during the capture:</translation>
    </message>
    <message>
        <source>撮影時の高度(&amp;A):</source>
        <translation>&amp;Altitude during the capture:</translation>
    </message>
    <message>
        <source>キャプチャを開く</source>
        <translation>Open a capture</translation>
    </message>
    <message>
        <source>キャプチャ (*.ser *.fit *.fits *.fts *.png *.tif *.tiff);;すべてのファイル (*)</source>
        <translation>Captures (*.ser *.fit *.fits *.fts *.png *.tif *.tiff);;All files (*)</translation>
    </message>
    <message>
        <source>%1 を測っています...</source>
        <translation>Measuring %1...</translation>
    </message>
    <message>
        <source>%1 は測れません: %2</source>
        <translation>%1 cannot be measured: %2</translation>
    </message>
    <message>
        <source>%1 の測定を中止しました。</source>
        <translation>Measuring %1 was cancelled.</translation>
    </message>
    <message>
        <source>キャプチャ (SER、FITS、PNG、TIFF) を開くか、主ウィンドウにドロップしてください。</source>
        <translation>Open a capture (SER, FITS, PNG, TIFF) or drop it on the main window.</translation>
    </message>
    <message>
        <source>G−R (x, y) px</source>
        <translation>G−R (x, y) px</translation>
    </message>
    <message>
        <source>B−G (x, y) px</source>
        <translation>B−G (x, y) px</translation>
    </message>
    <message>
        <source>B−R 長さ px, 方向</source>
        <translation>B−R length px, direction</translation>
    </message>
    <message>
        <source>G−R 天頂方向 px</source>
        <translation>G−R toward the zenith px</translation>
    </message>
    <message>
        <source>B−G 天頂方向 px</source>
        <translation>B−G toward the zenith px</translation>
    </message>
    <message>
        <source>B−R 横方向 px</source>
        <translation>B−R across px</translation>
    </message>
    <message>
        <source>レバーを %1 から %2 に回してください</source>
        <translation>turn the lever from %1 to %2</translation>
    </message>
    <message>
        <source>ウェッジの角度を %1 から %2 に変えてください</source>
        <translation>change the wedge angle from %1 to %2</translation>
    </message>
    <message>
        <source> (補正器の限界です)</source>
        <translation> (the corrector&apos;s limit)</translation>
    </message>
    <message>
        <source>補正器は鉛直から %1 ずれています</source>
        <translation>the corrector is %1 off the vertical</translation>
    </message>
    <message>
        <source>天頂の方向を入れると、変える量を示します。補正器なしのキャプチャでは、B−R は天頂の方向 (%1) を指しています。</source>
        <translation>Give the zenith&apos;s direction to see what to change. On a capture without a corrector, B−R points to the zenith (%1).</translation>
    </message>
    <message>
        <source>予測できません: %1</source>
        <translation>Cannot predict: %1</translation>
    </message>
    <message>
        <source>フレーム</source>
        <translation>Frames</translation>
    </message>
    <message>
        <source>ばらつき G−R, B−G px</source>
        <translation>Scatter G−R, B−G px</translation>
    </message>
    <message>
        <source>測定</source>
        <translation>Measured</translation>
    </message>
    <message>
        <source>予測</source>
        <translation>Predicted</translation>
    </message>
    <message>
        <source>キャプチャに時刻がないため、%1 の高度は撮影時の高度の欄から取ります。</source>
        <translation>The capture holds no time: the altitude of %1 is taken from the altitude box.</translation>
    </message>
    <message>
        <source>%1 は %2 UTC に高度 %3 で、計算の範囲外です。撮影時の高度の欄を使います。</source>
        <translation>%1 stood at %3 at %2 UTC, outside the range of the computation: the altitude box is used.</translation>
    </message>
    <message>
        <source>撮影時の高度: %1 の %2 UTC の高度 %3 (観測地「%4」)</source>
        <translation>Altitude during the capture: %1 at %2 UTC stood at %3 (site &quot;%4&quot;)</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>大気系</source>
        <translation>Atmosphere</translation>
    </message>
    <message>
        <source>光学系</source>
        <translation>Optics</translation>
    </message>
    <message>
        <source>現象</source>
        <translation>Dispersion</translation>
    </message>
    <message>
        <source>天体高度</source>
        <translation>Altitude</translation>
    </message>
    <message>
        <source>標高</source>
        <translation>Elevation</translation>
    </message>
    <message>
        <source>惑星視直径</source>
        <translation>Diameter</translation>
    </message>
    <message>
        <source>秒角</source>
        <translation>arcsec</translation>
    </message>
    <message>
        <source>赤(R)</source>
        <translation>Red (R)</translation>
    </message>
    <message>
        <source>緑(G)</source>
        <translation>Green (G)</translation>
    </message>
    <message>
        <source>青(B)</source>
        <translation>Blue (B)</translation>
    </message>
    <message>
        <source>望遠鏡焦点距離</source>
        <translation>Focal length</translation>
    </message>
    <message>
        <source>プリズム角度</source>
        <translation>Prism angle</translation>
    </message>
    <message>
        <source>プリズム位置</source>
        <translation>Prism position</translation>
    </message>
    <message>
        <source>プリズム効果</source>
        <translation>Prism effect</translation>
    </message>
    <message>
        <source>硝材</source>
        <translation>Glass</translation>
    </message>
    <message>
        <source>惑星像シフト</source>
        <translation>Image shift</translation>
    </message>
    <message>
        <source>補正前</source>
        <translation>Before correction</translation>
    </message>
    <message>
        <source>補正後</source>
        <translation>After correction</translation>
    </message>
    <message>
        <source>シングル</source>
        <translation>Single</translation>
    </message>
    <message>
        <source>ハイブリッド</source>
        <translation>Hybrid</translation>
    </message>
    <message>
        <source>「%1」は使えません。%2 から %3 まで %4 刻みの整数 (%5) を入力してください。</source>
        <translation>&quot;%1&quot; cannot be used. Enter a whole number from %2 to %3 in steps of %4 (%5).</translation>
    </message>
    <message>
        <source>移動量</source>
        <translation>Offset</translation>
    </message>
    <message>
        <source>設定を開く</source>
        <translation>Open Setup</translation>
    </message>
    <message>
        <source>設定に名前を付けて保存</source>
        <translation>Save Setup As</translation>
    </message>
    <message>
        <source>ファイル(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>開く(&amp;O)...</source>
        <translation>&amp;Open...</translation>
    </message>
    <message>
        <source>名前を付けて保存(&amp;A)...</source>
        <translation>Save &amp;As...</translation>
    </message>
    <message>
        <source>終了(&amp;X)</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>ツール(&amp;T)</source>
        <translation>&amp;Tools</translation>
    </message>
    <message>
        <source>最適プリズム角度(&amp;B)</source>
        <translation>&amp;Best Prism Angle</translation>
    </message>
    <message>
        <source>最適プリズム位置(&amp;L)</source>
        <translation>Best Prism &amp;Location</translation>
    </message>
    <message>
        <source>プランナー(&amp;P)...</source>
        <translation>&amp;Planner...</translation>
    </message>
    <message>
        <source>バージョン(&amp;V)</source>
        <translation>&amp;Version</translation>
    </message>
    <message>
        <source>情報(&amp;I)</source>
        <translation>&amp;Information</translation>
    </message>
    <message>
        <source>プリズム角度が 0 のときは、位置を変えても色ずれは変わりません。</source>
        <translation>With a prism angle of 0, moving the prism does not change the colour error.</translation>
    </message>
    <message>
        <source>プランナーを読み込めません (%1): %2</source>
        <translation>Cannot load the planner (%1): %2</translation>
    </message>
    <message>
        <source>水星</source>
        <translation>Mercury</translation>
    </message>
    <message>
        <source>金星</source>
        <translation>Venus</translation>
    </message>
    <message>
        <source>月</source>
        <translation>Moon</translation>
    </message>
    <message>
        <source>火星</source>
        <translation>Mars</translation>
    </message>
    <message>
        <source>木星</source>
        <translation>Jupiter</translation>
    </message>
    <message>
        <source>土星</source>
        <translation>Saturn</translation>
    </message>
    <message>
        <source>天王星</source>
        <translation>Uranus</translation>
    </message>
    <message>
        <source>海王星</source>
        <translation>Neptune</translation>
    </message>
    <message>
        <source>観測地(&amp;S)...</source>
        <translation>&amp;Sites...</translation>
    </message>
    <message>
        <source>惑星(&amp;N)</source>
        <translation>Pla&amp;net</translation>
    </message>
    <message>
        <source>空から設定(&amp;K)</source>
        <translation>Set from the S&amp;ky</translation>
    </message>
    <message>
        <source>観測地がまだありません。観測地を登録しますか?</source>
        <translation>There is no site yet. Add a site?</translation>
    </message>
    <message>
        <source>%1 は観測地「%2」で高度 %3° にあり、%4° より低いため、何も変えません。</source>
        <translation>%1 stands at an altitude of %3° at the site &quot;%2&quot;, below %4°: nothing is changed.</translation>
    </message>
    <message>
        <source>キャプチャの確認(&amp;C)...</source>
        <translation>&amp;Check a capture…</translation>
    </message>
    <message>
        <source>ナイトビジョン(&amp;R)</source>
        <translation>Night &amp;Vision</translation>
    </message>
    <message>
        <source>望遠鏡パネル(&amp;A)...</source>
        <translation>&amp;At the Telescope...</translation>
    </message>
    <message>
        <source>Orvelan の設定 (%1);;すべてのファイル (*)</source>
        <translation>Orvelan setups (%1);;All files (*)</translation>
    </message>
    <message>
        <source>最近使った設定(&amp;R)</source>
        <translation>&amp;Recent Setups</translation>
    </message>
    <message>
        <source>(なし)</source>
        <translation>(none)</translation>
    </message>
    <message>
        <source>一覧を消去(&amp;C)</source>
        <translation>&amp;Clear List</translation>
    </message>
    <message>
        <source>設定ファイル「%1」が見つかりません。最近使った設定の一覧から外しました。</source>
        <translation>The setup file &quot;%1&quot; is not there any more; it has been taken off the recent setups.</translation>
    </message>
    <message>
        <source>暗い(&amp;1)</source>
        <translation>&amp;1 Dim</translation>
    </message>
    <message>
        <source>中間(&amp;2)</source>
        <translation>&amp;2 Medium</translation>
    </message>
    <message>
        <source>明るい(&amp;3)</source>
        <translation>&amp;3 Bright</translation>
    </message>
    <message>
        <source>ナイトビジョンの明るさ(&amp;G)</source>
        <translation>Night Vision Bri&amp;ghtness</translation>
    </message>
    <message>
        <source>上書き保存(&amp;S)</source>
        <translation>&amp;Save</translation>
    </message>
</context>
<context>
    <name>TNightPlan</name>
    <message>
        <source>%1 番目: 終わりが始まりの後ではありません。</source>
        <translation>Step %1: the end is not after the start.</translation>
    </message>
    <message>
        <source>%1 番目と %2 番目の時間が重なっています。</source>
        <translation>Steps %1 and %2 overlap.</translation>
    </message>
    <message>
        <source>%1 番目が %2 番目より前に始まります。</source>
        <translation>Step %1 starts before step %2.</translation>
    </message>
    <message>
        <source>%1 番目: この時間、%2 は太陽が沈んでいる間に %3° より高くなりません。</source>
        <translation>Step %1: at those times %2 does not rise above %3° while the Sun is down.</translation>
    </message>
</context>
<context>
    <name>TPlanner</name>
    <message>
        <source>焦点距離 %1 mm</source>
        <translation>focal length %1 mm</translation>
    </message>
    <message>
        <source>波長 R %1 / G %2 / B %3 nm</source>
        <translation>wavelengths R %1 / G %2 / B %3 nm</translation>
    </message>
    <message>
        <source>硝材 %1</source>
        <translation>glass %1</translation>
    </message>
    <message>
        <source>標高 %1 m</source>
        <translation>elevation %1 m</translation>
    </message>
    <message>
        <source>観測地 %1 (%2 m)</source>
        <translation>site %1 (%2 m)</translation>
    </message>
    <message>
        <source>観測地なし</source>
        <translation>no site</translation>
    </message>
    <message>
        <source>ピクセル %1</source>
        <translation>pixel %1</translation>
    </message>
    <message>
        <source>2枚式補正プリズム %1</source>
        <translation>two-prism corrector %1</translation>
    </message>
    <message>
        <source>計算の設定: </source>
        <translation>Computed for: </translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>メインウィンドウで変更</source>
        <translation>Change in the main window</translation>
    </message>
    <message>
        <source>観測地を変更...</source>
        <translation>Change the site...</translation>
    </message>
    <message>
        <source>プランナー - Orvelan</source>
        <translation>Planner - Orvelan</translation>
    </message>
    <message>
        <source>ピクセルサイズ</source>
        <translation>Pixel size</translation>
    </message>
    <message>
        <source>2枚式補正プリズムの角度</source>
        <translation>Two-prism corrector angle</translation>
    </message>
    <message>
        <source>位置</source>
        <translation>position</translation>
    </message>
    <message>
        <source>2枚式補正プリズム: 同じ頂角 α の楔プリズム2枚を重ねた補正器です。α を入れると、高度ごとに最適なレバー角度 φ と残る色ずれを求めます。
レバー角度 φ: 2枚の厚い側が正反対を向いて互いに打ち消し合う中立の位置から、2枚をそれぞれ φ だけ、互いに逆向きに回した角度です (0°: 補正なし、90°: 最大)。
取り付け: 2枚を合わせた厚い側 (2枚の厚い側の向きの真ん中) を、空の上で地平線の側、惑星の赤い縁の側に向けます。</source>
        <translation>Two-prism corrector: two stacked wedge prisms of the same angle α. Enter α to get, for each altitude, the best lever angle φ and the colour error left.
Lever angle φ: how far each prism is turned, in opposite directions, from the neutral setting where their thick sides face opposite ways and cancel (0°: no correction, 90°: the most).
Mounting: turn the combined thick side (midway between the two thick sides) towards the horizon on the sky, the side of the planet&apos;s red edge.</translation>
    </message>
    <message>
        <source>2枚式補正プリズムからセンサーまでの距離 (mm)。単板プリズムの位置 (プリズム位置) とは別に、補正器を置く所を入れます。</source>
        <translation>Distance from the two-prism corrector to the sensor (mm): where the corrector sits, apart from the single wedge&apos;s position (Prism position).</translation>
    </message>
    <message>
        <source>なし</source>
        <translation>none</translation>
    </message>
    <message>
        <source>表を CSV で保存(&amp;C)...</source>
        <translation>Save Table as &amp;CSV...</translation>
    </message>
    <message>
        <source>グラフを PNG で保存(&amp;G)...</source>
        <translation>Save &amp;Graph as PNG...</translation>
    </message>
    <message>
        <source>天体高度 (°)</source>
        <translation>Altitude (°)</translation>
    </message>
    <message>
        <source>色ずれ (&apos;&apos;)</source>
        <translation>Colour error (&apos;&apos;)</translation>
    </message>
    <message>
        <source>プリズム角度 (°)</source>
        <translation>Prism angle (°)</translation>
    </message>
    <message>
        <source>高度ごとの表</source>
        <translation>table by altitude</translation>
    </message>
    <message>
        <source>ピクセルサイズ (μm)</source>
        <translation>pixel size (μm)</translation>
    </message>
    <message>
        <source>2枚式補正プリズムの角度 (°)</source>
        <translation>two-prism corrector angle (°)</translation>
    </message>
    <message>
        <source>2枚式補正プリズムの位置 (mm)</source>
        <translation>two-prism corrector position (mm)</translation>
    </message>
    <message>
        <source>大気 B - G (&apos;&apos;)</source>
        <translation>Atmosphere B - G (&apos;&apos;)</translation>
    </message>
    <message>
        <source>大気 G - R (&apos;&apos;)</source>
        <translation>Atmosphere G - R (&apos;&apos;)</translation>
    </message>
    <message>
        <source>補正後 dBG (&apos;&apos;)</source>
        <translation>After dBG (&apos;&apos;)</translation>
    </message>
    <message>
        <source>補正後 dGR (&apos;&apos;)</source>
        <translation>After dGR (&apos;&apos;)</translation>
    </message>
    <message>
        <source>最適プリズム角度 (°)</source>
        <translation>Best prism angle (°)</translation>
    </message>
    <message>
        <source>2枚式のレバー角度 (°)</source>
        <translation>Lever angle (°)</translation>
    </message>
    <message>
        <source>現在の高度</source>
        <translation>Current altitude</translation>
    </message>
    <message>
        <source>高度ごとのグラフ</source>
        <translation>chart by altitude</translation>
    </message>
    <message>
        <source>グラフを PNG にできません: %1</source>
        <translation>Cannot make a PNG of the chart: %1</translation>
    </message>
    <message>
        <source>表を CSV で保存</source>
        <translation>Save Table as CSV</translation>
    </message>
    <message>
        <source>グラフを PNG で保存</source>
        <translation>Save Graph as PNG</translation>
    </message>
    <message>
        <source>今夜の表</source>
        <translation>table for tonight</translation>
    </message>
    <message>
        <source>再調整の予定</source>
        <translation>Re-adjustments</translation>
    </message>
    <message>
        <source>高度ごと</source>
        <translation>By altitude</translation>
    </message>
    <message>
        <source>今夜</source>
        <translation>Tonight</translation>
    </message>
    <message>
        <source>表示</source>
        <translation>view</translation>
    </message>
    <message>
        <source>表示(&amp;V)</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>惑星</source>
        <translation>Planet</translation>
    </message>
    <message>
        <source>観測地</source>
        <translation>Site</translation>
    </message>
    <message>
        <source>日付</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>経緯台</source>
        <translation>Alt-az</translation>
    </message>
    <message>
        <source>赤道儀</source>
        <translation>Equatorial</translation>
    </message>
    <message>
        <source>架台</source>
        <translation>Mount</translation>
    </message>
    <message>
        <source>再調整の許容 (px)</source>
        <translation>re-adjustment tolerance (px)</translation>
    </message>
    <message>
        <source>観測地がありません: ツール &gt; 観測地 で追加してください</source>
        <translation>No site: add one with Tools &gt; Sites</translation>
    </message>
    <message>
        <source>許容</source>
        <translation>Tolerance</translation>
    </message>
    <message>
        <source>時刻 (観測地の時計)</source>
        <translation>Time (site clock)</translation>
    </message>
    <message>
        <source>高度・角度 (°)</source>
        <translation>Altitude, angles (°)</translation>
    </message>
    <message>
        <source>残り (px)</source>
        <translation>Residual (px)</translation>
    </message>
    <message>
        <source>薄明</source>
        <translation>Twilight</translation>
    </message>
    <message>
        <source>B - G (&apos;&apos;)</source>
        <translation>B - G (&apos;&apos;)</translation>
    </message>
    <message>
        <source>G - R (&apos;&apos;)</source>
        <translation>G - R (&apos;&apos;)</translation>
    </message>
    <message>
        <source>高度</source>
        <translation>Altitude</translation>
    </message>
    <message>
        <source>最適角度</source>
        <translation>Best angle</translation>
    </message>
    <message>
        <source>レバー</source>
        <translation>Lever</translation>
    </message>
    <message>
        <source>再調整</source>
        <translation>Re-adjust</translation>
    </message>
    <message>
        <source>現在</source>
        <translation>Now</translation>
    </message>
    <message>
        <source>今夜のグラフ</source>
        <translation>chart for tonight</translation>
    </message>
    <message>
        <source>時刻 (UTC)</source>
        <translation>Time (UTC)</translation>
    </message>
    <message>
        <source>時刻</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>太陽高度 (°)</source>
        <translation>Sun altitude (°)</translation>
    </message>
    <message>
        <source>方位角 (°)</source>
        <translation>Azimuth (°)</translation>
    </message>
    <message>
        <source>パララクティック角 (°)</source>
        <translation>Parallactic angle (°)</translation>
    </message>
    <message>
        <source>視直径 (&apos;&apos;)</source>
        <translation>Diameter (&apos;&apos;)</translation>
    </message>
    <message>
        <source>%1  レバー %2° に設定</source>
        <translation>%1  set lever %2°</translation>
    </message>
    <message>
        <source>%1  プリズム角度 %2° に設定</source>
        <translation>%1  set prism angle %2°</translation>
    </message>
    <message>
        <source>, %1° 回す</source>
        <translation>, turn %1°</translation>
    </message>
    <message>
        <source>ピクセルサイズを入れると、ここに再調整の予定が出ます。</source>
        <translation>Enter a pixel size to see the re-adjustments here.</translation>
    </message>
    <message>
        <source>この夜、惑星は太陽が沈んでいる間に %1° より高くなりません。</source>
        <translation>Tonight the planet does not rise above %1° while the Sun is down.</translation>
    </message>
    <message>
        <source>次の再調整 なし</source>
        <translation>Next re-adjustment: none</translation>
    </message>
    <message>
        <source>次の再調整 %1</source>
        <translation>Next re-adjustment %1</translation>
    </message>
    <message>
        <source>プランナー (今夜) - Orvelan</source>
        <translation>Planner (tonight) - Orvelan</translation>
    </message>
    <message>
        <source>観測地がないので、今夜の表はありません。</source>
        <translation>No site, so there is no table for tonight.</translation>
    </message>
    <message>
        <source>経緯台: カメラは地平線に対する向きを保ち、色ずれはセンサー上で向きを変えません。
赤道儀: カメラは天の極に対する向きを保ち、色ずれはパララクティック角とともにセンサー上で回ります。再調整のたびに補正器を光軸のまわりに回す角度を予定に示します。</source>
        <translation>Alt-az: the camera keeps its angle to the horizon, and the colour error keeps its direction on the sensor.
Equatorial: the camera keeps its angle to the celestial pole, and the colour error turns on the sensor with the parallactic angle. The schedule says how far to turn the corrector about the optical axis at each re-adjustment.</translation>
    </message>
    <message>
        <source>その時の最適な設定より何ピクセル多く色ずれが残ったら再調整するか。小さいほど残る色ずれは少なく、再調整は多くなります。</source>
        <translation>How many pixels of colour error beyond what the best setting of the moment would leave before the corrector is re-adjusted. Smaller leaves less colour error and means more re-adjustments.</translation>
    </message>
    <message>
        <source>+ は、カメラの後ろから空の方を見て反時計回りです (赤道儀)。</source>
        <translation>+ turns counterclockwise, seen from behind the camera looking towards the sky (equatorial mount).</translation>
    </message>
    <message>
        <source>限界</source>
        <translation>At its limit</translation>
    </message>
    <message>
        <source>%1  レバー %2° のまま</source>
        <translation>%1  keep lever %2°</translation>
    </message>
    <message>
        <source>%1  プリズム角度 %2° のまま</source>
        <translation>%1  keep prism angle %2°</translation>
    </message>
    <message>
        <source>      限界: %1 px 残る</source>
        <translation>      at its limit: residual %1 px</translation>
    </message>
    <message>
        <source>      限界を離れる</source>
        <translation>      off its limit</translation>
    </message>
    <message>
        <source>自転の許容時間 (s)</source>
        <translation>Rotation limit (s)</translation>
    </message>
    <message>
        <source>表の R、G、B を、名前のフィルターの帯域の実効波長で計算し、各帯域の実効波長と像の伸び (ピクセルサイズを入れたとき) を加えます。なし: メインウィンドウの 3 つの波長。
3 枚組はそのまま R、G、B に、1 枚のフィルターはカラーカメラの 3 色すべての前に置きます。自作の曲線は CSV で %1 に置きます。</source>
        <translation>Computes the table&apos;s R, G and B at the effective wavelengths of the named filters&apos; bands, and adds each band&apos;s effective wavelength and smear (with a pixel size). None: the main window&apos;s three wavelengths.
A set of three gives R, G and B; a single filter stands in front of all three colours of a colour camera. Put your own curves as CSV files in %1.</translation>
    </message>
    <message>
        <source>カメラの分光感度: モノクロは 3 色とも同じ感度、カラーは R、G、B それぞれの感度で帯域を重み付けします。なし: 感度は一様。自作の曲線は CSV で %1 に置きます。</source>
        <translation>The camera&apos;s spectral response: a mono camera weighs all three colours alike, a colour camera each of R, G and B by its own response. None: a flat response. Put your own curves as CSV files in %1.</translation>
    </message>
    <message>
        <source>フィルター</source>
        <translation>Filters</translation>
    </message>
    <message>
        <source>カメラ</source>
        <translation>Camera</translation>
    </message>
    <message>
        <source>フィルターとカメラを使えません: %1</source>
        <translation>The filters and the camera cannot be used: %1</translation>
    </message>
    <message>
        <source>曲線ファイルを読めません: %1</source>
        <translation>A curve file cannot be read: %1</translation>
    </message>
    <message>
        <source>帯域の実効波長 R %1 / G %2 / B %3 nm</source>
        <translation>bands&apos; effective wavelengths R %1 / G %2 / B %3 nm</translation>
    </message>
    <message>
        <source>観測を始める時刻 (観測地の時計)。表、グラフ、再調整の予定はその時刻から始まり、予定の最初の行はその時刻の設定です。夜は夕方から朝まで: 12:00 から 23:59 はその日の夕方、00:00 から 11:59 は翌朝です。「今から」は今の時刻にします。</source>
        <translation>When you start observing, on the site&apos;s clock. The table, the chart and the schedule start there, and the schedule&apos;s first line is the setting at that time. A night runs from evening to morning: 12:00 to 23:59 is the evening&apos;s, 00:00 to 11:59 the next morning&apos;s. From now sets the time to now.</translation>
    </message>
    <message>
        <source>開始</source>
        <translation>From</translation>
    </message>
    <message>
        <source>開始時刻</source>
        <translation>Start time</translation>
    </message>
    <message>
        <source>今から</source>
        <translation>From now</translation>
    </message>
    <message>
        <source>開始時刻の後には、この夜の行がありません (%1)。</source>
        <translation>No rows of this night after the start time (%1).</translation>
    </message>
    <message>
        <source>計画(&amp;L)...</source>
        <translation>P&amp;lan...</translation>
    </message>
    <message>
        <source>一晩に観測する惑星とそれぞれの時間を決めます。</source>
        <translation>Choose the planets of the night and when to observe each.</translation>
    </message>
    <message>
        <source>%1  %2 に切り替え</source>
        <translation>%1  change to %2</translation>
    </message>
    <message>
        <source>今夜の計画 - Orvelan</source>
        <translation>Tonight&apos;s plan - Orvelan</translation>
    </message>
    <message>
        <source>始め</source>
        <translation>From</translation>
    </message>
    <message>
        <source>終わり</source>
        <translation>Until</translation>
    </message>
    <message>
        <source>今夜の計画</source>
        <translation>Tonight&apos;s plan</translation>
    </message>
    <message>
        <source>追加(&amp;A)</source>
        <translation>&amp;Add</translation>
    </message>
    <message>
        <source>削除(&amp;D)</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>惑星ごとに観測する時間 (観測地の時計) を入れます。夜は夕方から朝まで: 22:00 から 04:00 は真夜中をまたぎます。行がなければ、今までどおり選んだ惑星の一晩です。</source>
        <translation>For each planet, when to observe it on the site&apos;s clock. A night runs from evening to morning: 22:00 to 04:00 runs across midnight. Without lines, the chosen planet is shown over the whole night, as before.</translation>
    </message>
    <message>
        <source>計画: %1</source>
        <translation>Plan: %1</translation>
    </message>
    <message>
        <source>次の夕方へ(&amp;X)</source>
        <translation>Ne&amp;xt evening</translation>
    </message>
    <message>
        <source>残り: 目盛りの外</source>
        <translation>Residual off scale</translation>
    </message>
    <message>
        <source>, 厚い側を地平線へ</source>
        <translation>, thick side toward the horizon</translation>
    </message>
</context>
<context>
    <name>TSetup</name>
    <message>
        <source>配列</source>
        <translation>an array</translation>
    </message>
    <message>
        <source>オブジェクト</source>
        <translation>an object</translation>
    </message>
    <message>
        <source>%1 から %2 まで %3 刻みの整数を指定してください。</source>
        <translation>Give a whole number from %1 to %2 in steps of %3.</translation>
    </message>
    <message>
        <source>%1 から %2 までの数 (%3) を指定してください。</source>
        <translation>Give a number from %1 to %2 (%3).</translation>
    </message>
    <message>
        <source>%1 から %2 までの%3 (%4) か、なしを表す null を指定してください。</source>
        <translation>Give a %3 from %1 to %2 (%4), or null for none.</translation>
    </message>
    <message>
        <source>整数</source>
        <translation>whole number</translation>
    </message>
    <message>
        <source>数</source>
        <translation>number</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source> のどれかを指定してください。</source>
        <translation>: give one of these.</translation>
    </message>
    <message>
        <source>項目 &quot;%1&quot;</source>
        <translation>The member &quot;%1&quot;</translation>
    </message>
    <message>
        <source> がありません。</source>
        <translation> is missing. </translation>
    </message>
    <message>
        <source> の値 %1 は整数ではありません。</source>
        <translation> has the value %1, which is not a whole number. </translation>
    </message>
    <message>
        <source> の値 %1 は範囲外です。</source>
        <translation> has the value %1, which is out of range. </translation>
    </message>
    <message>
        <source> の値 %1 は %2 刻みではありません。</source>
        <translation> has the value %1, which is not in steps of %2. </translation>
    </message>
    <message>
        <source> の値 %1 は数ではありません。</source>
        <translation> has the value %1, which is not a number. </translation>
    </message>
    <message>
        <source> の値 %1 は使えません。</source>
        <translation> has the value %1, which cannot be used. </translation>
    </message>
    <message>
        <source>Orvelan の設定ファイルではありません (項目 &quot;format&quot; が &quot;%1&quot; ではありません)。</source>
        <translation>This is not an Orvelan setup file (its member &quot;format&quot; is not &quot;%1&quot;).</translation>
    </message>
    <message>
        <source> の値 %1 は使えません。1 以上の整数です。</source>
        <translation> has the value %1, which cannot be used: it is a whole number from 1 up.</translation>
    </message>
    <message>
        <source>(なし)</source>
        <translation>(none)</translation>
    </message>
    <message>
        <source>形式のバージョン %1 はこのプログラムより新しいため読めません。読めるのはバージョン %2 までです。</source>
        <translation>The format&apos;s version %1 is newer than this program and cannot be read; it reads versions up to %2.</translation>
    </message>
    <message>
        <source>null か、&quot;Name&quot;、&quot;%1&quot;、&quot;%2&quot;、&quot;%3&quot;、&quot;TimeZone&quot; の 5 項目のオブジェクトを指定してください。</source>
        <translation>Give null, or an object of the 5 members &quot;Name&quot;, &quot;%1&quot;, &quot;%2&quot;, &quot;%3&quot; and &quot;TimeZone&quot;.</translation>
    </message>
    <message>
        <source> の項目 &quot;%1&quot; は知らない項目です。</source>
        <translation> has an unknown member &quot;%1&quot;. </translation>
    </message>
    <message>
        <source> に項目 &quot;%1&quot; がありません。</source>
        <translation> has no member &quot;%1&quot;. </translation>
    </message>
    <message>
        <source> の項目 &quot;%1&quot; の値 %2 は文字列ではありません。</source>
        <translation>: its member &quot;%1&quot; has the value %2, which is not a string.</translation>
    </message>
    <message>
        <source> の項目 &quot;%1&quot; の値 %2 は数ではありません。</source>
        <translation>: its member &quot;%1&quot; has the value %2, which is not a number.</translation>
    </message>
    <message>
        <source>項目 &quot;%1&quot; は知らない項目です。使える項目: %2</source>
        <translation>The member &quot;%1&quot; is unknown. Members allowed: %2</translation>
    </message>
    <message>
        <source>ファイルが空です。</source>
        <translation>The file is empty.</translation>
    </message>
    <message>
        <source>ファイルが大きすぎます (上限 %1 バイト)。</source>
        <translation>The file is too large (at most %1 bytes).</translation>
    </message>
    <message>
        <source>JSON として読めません (%1 バイト目: %2)。</source>
        <translation>The file is not valid JSON (at byte %1: %2).</translation>
    </message>
    <message>
        <source>JSON のオブジェクトではありません。</source>
        <translation>The file is not a JSON object.</translation>
    </message>
    <message>
        <source>設定ファイル「%1」を開けません: </source>
        <translation>Cannot open the setup file &quot;%1&quot;: </translation>
    </message>
    <message>
        <source>設定ファイルを保存できません: </source>
        <translation>Cannot save the setup file: </translation>
    </message>
    <message>
        <source> が 2 回以上あります。項目は 1 回ずつ書いてください。</source>
        <translation> appears more than once; give each member once.</translation>
    </message>
    <message>
        <source>null か、フィルター名 1 つ、またはコンマで区切った 3 つ</source>
        <translation>Give null, one filter name or three separated by commas</translation>
    </message>
    <message>
        <source>null か、カメラ名 1 つ</source>
        <translation>Give null or one camera name</translation>
    </message>
    <message>
        <source> (%1 文字まで、制御文字なし) を指定してください。</source>
        <translation> (at most %1 characters, no control characters).</translation>
    </message>
    <message>
        <source>惑星ごとに {&quot;Planet&quot;: 惑星, &quot;From&quot;: &quot;HH:MM&quot;, &quot;Until&quot;: &quot;HH:MM&quot;} を時刻の順に並べた配列 (計画なしは []) を指定してください。</source>
        <translation>Give an array of {&quot;Planet&quot;: planet, &quot;From&quot;: &quot;HH:MM&quot;, &quot;Until&quot;: &quot;HH:MM&quot;}, one per planet in the order of their times ([] for no plan).</translation>
    </message>
    <message>
        <source> の値 %1 は配列ではありません。</source>
        <translation> has the value %1, which is not an array. </translation>
    </message>
    <message>
        <source> の %1 番目</source>
        <translation>, step %1,</translation>
    </message>
    <message>
        <source> %1 は使えません。</source>
        <translation> is %1, which cannot be used. </translation>
    </message>
    <message>
        <source> の &quot;Planet&quot; の値 %1 は使えません。</source>
        <translation> has the &quot;Planet&quot; %1, which cannot be used. </translation>
    </message>
    <message>
        <source> の &quot;%1&quot; の値 %2 は時刻ではありません。</source>
        <translation> has the &quot;%1&quot; %2, which is not a time. </translation>
    </message>
    <message>
        <source>&quot;00:00&quot; から &quot;23:59&quot; までの時刻を指定してください。</source>
        <translation>Give a time from &quot;00:00&quot; to &quot;23:59&quot;.</translation>
    </message>
    <message>
        <source> では、</source>
        <translation>: </translation>
    </message>
    <message>
        <source>%1%2</source>
        <translation>%1 %2</translation>
    </message>
</context>
<context>
    <name>TSitesDialog</name>
    <message>
        <source>観測地</source>
        <translation>Sites</translation>
    </message>
    <message>
        <source>追加(&amp;A)</source>
        <translation>&amp;Add</translation>
    </message>
    <message>
        <source>削除(&amp;R)</source>
        <translation>&amp;Remove</translation>
    </message>
    <message>
        <source>度、北が正 (%1 から %2)</source>
        <translation>degrees, north positive (%1 to %2)</translation>
    </message>
    <message>
        <source>度、東が正、西は負 (%1 から %2)</source>
        <translation>degrees, east positive, west negative (%1 to %2)</translation>
    </message>
    <message>
        <source>海抜 m (%1 から %2)</source>
        <translation>metres above sea level (%1 to %2)</translation>
    </message>
    <message>
        <source>名前(&amp;N):</source>
        <translation>&amp;Name:</translation>
    </message>
    <message>
        <source>緯度 (°):</source>
        <translation>Latitude (°):</translation>
    </message>
    <message>
        <source>経度 (°):</source>
        <translation>Longitude (°):</translation>
    </message>
    <message>
        <source>標高 (m):</source>
        <translation>Height (m):</translation>
    </message>
    <message>
        <source>タイムゾーン:</source>
        <translation>Time zone:</translation>
    </message>
    <message>
        <source>観測地 %1</source>
        <translation>Site %1</translation>
    </message>
    <message>
        <source>観測地の名前「%1」が重なっています。</source>
        <translation>The site name &quot;%1&quot; is used twice.</translation>
    </message>
    <message>
        <source>観測地「%1」を保存できません: %2</source>
        <translation>Cannot save the site &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>IANA のタイムゾーン (例: %1) か UTC+09:00</source>
        <translation>An IANA time zone (such as %1) or an offset such as UTC+09:00</translation>
    </message>
    <message>
        <source>このタイムゾーンは経度 %1° の太陽の時刻から %2 時間より大きくずれています。夜は観測地の太陽の夜のままで、時刻をこのゾーンの時計で表示します。</source>
        <translation>This time zone is more than %2 hours from the Sun&apos;s time at longitude %1°. The night stays the Sun&apos;s night at the site; its times are shown on this zone&apos;s clock.</translation>
    </message>
    <message>
        <source>%1 (使えません)</source>
        <translation>%1 (unusable)</translation>
    </message>
</context>
<context>
    <name>TTableColumn</name>
    <message>
        <source>補正前 G - R (μm)</source>
        <translation>Uncorrected G - R (μm)</translation>
    </message>
    <message>
        <source>補正前 B - G (μm)</source>
        <translation>Uncorrected B - G (μm)</translation>
    </message>
    <message>
        <source>補正後 dGR (μm)</source>
        <translation>Corrected dGR (μm)</translation>
    </message>
    <message>
        <source>補正後 dBG (μm)</source>
        <translation>Corrected dBG (μm)</translation>
    </message>
    <message>
        <source>補正後 dGR (&apos;&apos;)</source>
        <translation>Corrected dGR (&apos;&apos;)</translation>
    </message>
    <message>
        <source>補正後 dBG (&apos;&apos;)</source>
        <translation>Corrected dBG (&apos;&apos;)</translation>
    </message>
    <message>
        <source>最適プリズム角度 (°)</source>
        <translation>Best prism angle (°)</translation>
    </message>
    <message>
        <source>最適角 dGR (μm)</source>
        <translation>Best angle dGR (μm)</translation>
    </message>
    <message>
        <source>最適角 dBG (μm)</source>
        <translation>Best angle dBG (μm)</translation>
    </message>
    <message>
        <source>補正後 dGR (px)</source>
        <translation>Corrected dGR (px)</translation>
    </message>
    <message>
        <source>補正後 dBG (px)</source>
        <translation>Corrected dBG (px)</translation>
    </message>
    <message>
        <source>最適角 dGR (px)</source>
        <translation>Best angle dGR (px)</translation>
    </message>
    <message>
        <source>最適角 dBG (px)</source>
        <translation>Best angle dBG (px)</translation>
    </message>
    <message>
        <source>2枚式のレバー角度 (°)</source>
        <translation>Lever angle (°)</translation>
    </message>
    <message>
        <source>2枚式 dGR (μm)</source>
        <translation>Two-prism dGR (μm)</translation>
    </message>
    <message>
        <source>2枚式 dBG (μm)</source>
        <translation>Two-prism dBG (μm)</translation>
    </message>
    <message>
        <source>2枚式 限界</source>
        <translation>Two-prism at its limit</translation>
    </message>
    <message>
        <source>最適角 限界</source>
        <translation>Best angle at its limit</translation>
    </message>
    <message>
        <source>R 実効波長 (nm)</source>
        <translation>R effective wavelength (nm)</translation>
    </message>
    <message>
        <source>G 実効波長 (nm)</source>
        <translation>G effective wavelength (nm)</translation>
    </message>
    <message>
        <source>B 実効波長 (nm)</source>
        <translation>B effective wavelength (nm)</translation>
    </message>
    <message>
        <source>R 帯域の広がり (px)</source>
        <translation>R band smear (px)</translation>
    </message>
    <message>
        <source>G 帯域の広がり (px)</source>
        <translation>G band smear (px)</translation>
    </message>
    <message>
        <source>B 帯域の広がり (px)</source>
        <translation>B band smear (px)</translation>
    </message>
    <message>
        <source>R 2枚式後の広がり (px)</source>
        <translation>R smear left by the two-prism corrector (px)</translation>
    </message>
    <message>
        <source>G 2枚式後の広がり (px)</source>
        <translation>G smear left by the two-prism corrector (px)</translation>
    </message>
    <message>
        <source>B 2枚式後の広がり (px)</source>
        <translation>B smear left by the two-prism corrector (px)</translation>
    </message>
    <message>
        <source>見かけの高度 (°)</source>
        <translation>Apparent altitude (°)</translation>
    </message>
    <message>
        <source>真の高度 (°)</source>
        <translation>True altitude (°)</translation>
    </message>
    <message>
        <source>大気差 (&apos;)</source>
        <translation>Refraction (&apos;)</translation>
    </message>
    <message>
        <source>大気の色ずれ B - G (&apos;&apos;)</source>
        <translation>Atmosphere B - G (&apos;&apos;)</translation>
    </message>
    <message>
        <source>大気の色ずれ G - R (&apos;&apos;)</source>
        <translation>Atmosphere G - R (&apos;&apos;)</translation>
    </message>
</context>
<context>
    <name>TTelescopePanel</name>
    <message>
        <source>レバー %1°</source>
        <translation>lever %1°</translation>
    </message>
    <message>
        <source>プリズム角度 %1°</source>
        <translation>wedge %1°</translation>
    </message>
    <message>
        <source>%1 に設定</source>
        <translation>set %1</translation>
    </message>
    <message>
        <source>観測地がありません。ツール &gt; 観測地... で観測地を追加して選ぶと、ここに今の設定と次の再調整が出ます。</source>
        <translation>No site yet. Add one and choose it under Tools &gt; Sites..., and the setting to make now and the next re-adjustment appear here.</translation>
    </message>
    <message>
        <source>望遠鏡パネル - Orvelan</source>
        <translation>At the Telescope - Orvelan</translation>
    </message>
    <message>
        <source>再調整を音で知らせる(&amp;S)</source>
        <translation>&amp;Sound at a re-adjustment</translation>
    </message>
    <message>
        <source>%1  高度 %2°</source>
        <translation>%1  altitude %2°</translation>
    </message>
    <message>
        <source>再調整の時刻です: %1</source>
        <translation>Time to re-adjust: %1</translation>
    </message>
    <message>
        <source>最初の設定 %2 (あと %1)
%3</source>
        <translation>first setting at %2, in %1
%3</translation>
    </message>
    <message>
        <source>次の再調整 %2 (あと %1)
%3</source>
        <translation>next re-adjustment at %2, in %1
%3</translation>
    </message>
    <message>
        <source>補正プリズムの限界</source>
        <translation>corrector at its limit</translation>
    </message>
    <message>
        <source>補正プリズムの限界: %1 px 残る</source>
        <translation>corrector at its limit: %1 px left</translation>
    </message>
    <message>
        <source>動画は最長 %1 秒</source>
        <translation>video at most %1 s</translation>
    </message>
    <message>
        <source>この夜の観測の時間は終わりました。</source>
        <translation>The night&apos;s observing time is over.</translation>
    </message>
    <message>
        <source>ピクセルサイズがないので、再調整の予定はありません。プランナーでピクセルサイズを入れてください。</source>
        <translation>No pixel size, so no schedule of re-adjustments: enter the pixel size in the planner.</translation>
    </message>
    <message>
        <source>この夜、これ以上の再調整はありません。</source>
        <translation>No more re-adjustments tonight.</translation>
    </message>
    <message>
        <source>今から始める(&amp;N)</source>
        <translation>Start &amp;now</translation>
    </message>
    <message>
        <source>夜の始めから(&amp;W)</source>
        <translation>&amp;Whole night</translation>
    </message>
    <message>
        <source>夜の計画に従う</source>
        <translation>Following the night plan</translation>
    </message>
    <message>
        <source>開始 %1</source>
        <translation>From %1</translation>
    </message>
    <message>
        <source>%1 に切り替える時刻です: %2</source>
        <translation>Time to change to %1: %2</translation>
    </message>
    <message>
        <source>%3 に切り替え %2 (あと %1)
%4</source>
        <translation>change to %3 at %2, in %1
%4</translation>
    </message>
    <message>
        <source>次の夕方へ(&amp;E)</source>
        <translation>Next &amp;evening</translation>
    </message>
    <message>
        <source>%1分%2秒</source>
        <translation>%1 min %2 s</translation>
    </message>
    <message>
        <source>%1時間%2分%3秒</source>
        <translation>%1 h %2 min %3 s</translation>
    </message>
</context>
</TS>
