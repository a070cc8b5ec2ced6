<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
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
        <source>Orvelan の設定 (*.json);;すべてのファイル (*)</source>
        <translation>Orvelan setups (*.json);;All files (*)</translation>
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
</context>
</TS>
