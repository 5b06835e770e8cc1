<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ja_JP">
    <context>
        <name>ExitCode</name>
        <message>
            <source>内部エラーが発生しました.</source>
            <translation>An internal error occurred.</translation>
        </message>
        <message>
            <source>強制終了されました.</source>
            <translation>The run was stopped.</translation>
        </message>
        <message>
            <source>配置できなかった部材があります.</source>
            <translation>Some parts could not be placed.</translation>
        </message>
        <message>
            <source>無効な値です: /Problem=</source>
            <translation>Invalid value: /Problem=</translation>
        </message>
        <message>
            <source>無効な値です: /D=</source>
            <translation>Invalid value: /D=</translation>
        </message>
        <message>
            <source>無効な値です: /K=</source>
            <translation>Invalid value: /K=</translation>
        </message>
        <message>
            <source>無効な値です: /R=</source>
            <translation>Invalid value: /R=</translation>
        </message>
        <message>
            <source>無効な値です: /CutTableLength=</source>
            <translation>Invalid value: /CutTableLength=</translation>
        </message>
        <message>
            <source>無効な値です: /P</source>
            <translation>Invalid value: /P</translation>
        </message>
        <message>
            <source>無効な値です: /LengthFormat</source>
            <translation>Invalid value: /LengthFormat</translation>
        </message>
        <message>
            <source>無効な値です: /Precision</source>
            <translation>Invalid value: /Precision</translation>
        </message>
        <message>
            <source>無効な値です: /ConvergenceJudgmentTime</source>
            <translation>Invalid value: /ConvergenceJudgmentTime</translation>
        </message>
        <message>
            <source>ファイルオープン時にエラーが発生しました.</source>
            <translation>An error occurred while opening the file.</translation>
        </message>
        <message>
            <source>ファイルが存在しません. : /PartsPanel=</source>
            <translation>The file does not exist. : /PartsPanel=</translation>
        </message>
        <message>
            <source>リストの一部に範囲外の値があります. : /PartsPanel=</source>
            <translation>Part of the list has values out of range. : /PartsPanel=</translation>
        </message>
        <message>
            <source>無効なデータです. : /PartsPanel= </source>
            <translation>Invalid data. : /PartsPanel= </translation>
        </message>
        <message>
            <source>ファイルが存在しません. : /StocksPanel=</source>
            <translation>The file does not exist. : /StocksPanel=</translation>
        </message>
        <message>
            <source>リストの一部に範囲外の値があります. : /StocksPanel=</source>
            <translation>Part of the list has values out of range. : /StocksPanel=</translation>
        </message>
        <message>
            <source>無効なデータです. : /StocksPanel= /FirstUsageStocksPanel=</source>
            <translation>Invalid data. : /StocksPanel= /FirstUsageStocksPanel=</translation>
        </message>
        <message>
            <source>ファイルが存在しません. : /FirstUsageStocksPanel=</source>
            <translation>The file does not exist. : /FirstUsageStocksPanel=</translation>
        </message>
        <message>
            <source>リストの一部に範囲外の値があります. : /FirstUsageStocksPanel=</source>
            <translation>Part of the list has values out of range. : /FirstUsageStocksPanel=</translation>
        </message>
        <message>
            <source>無効な値です: /Encoding=</source>
            <translation>Invalid value: /Encoding=</translation>
        </message>
        <message>
            <source>配置済み部材データの出力ができませんでした.</source>
            <translation>The placed parts could not be written.</translation>
        </message>
        <message>
            <source>配置済資材データの出力ができませんでした.</source>
            <translation>The used stock could not be written.</translation>
        </message>
        <message>
            <source>残材データの出力ができませんでした.</source>
            <translation>The remnants could not be written.</translation>
        </message>
        <message>
            <source>エラーコードリストの出力ができませんでした.</source>
            <translation>The error code list could not be written.</translation>
        </message>
        <message>
            <source>無効な値 部材の向き /PartsLayout= (LeftTop, LeftBottom, RightTop, RightBottom)</source>
            <translation>Invalid part alignment /PartsLayout= (LeftTop, LeftBottom, RightTop, RightBottom)</translation>
        </message>
        <message>
            <source>無効なプリンタ名 /PrinterName=</source>
            <translation>Invalid printer name /PrinterName=</translation>
        </message>
        <message>
            <source>プリンタの指定ができません.</source>
            <translation>The printer cannot be selected.</translation>
        </message>
        <message>
            <source>無効な値 /PrinterOrientation= (poPortrait, poLandscape)</source>
            <translation>Invalid value /PrinterOrientation= (poPortrait, poLandscape)</translation>
        </message>
        <message>
            <source>印刷向きが設定できません.</source>
            <translation>The print orientation cannot be set.</translation>
        </message>
        <message>
            <source>無効な値 /PrinterCopies=</source>
            <translation>Invalid value /PrinterCopies=</translation>
        </message>
        <message>
            <source>印刷部数の設定ができません.</source>
            <translation>The number of copies cannot be set.</translation>
        </message>
        <message>
            <source>印刷でエラーが発生しました.</source>
            <translation>An error occurred while printing.</translation>
        </message>
        <message>
            <source>無効な値 /PrintColumns=</source>
            <translation>Invalid value /PrintColumns=</translation>
        </message>
        <message>
            <source>無効な値 /PrintUnit=</source>
            <translation>Invalid value /PrintUnit=</translation>
        </message>
        <message>
            <source>無効な値 /PrintBetweenColumn=</source>
            <translation>Invalid value /PrintBetweenColumn=</translation>
        </message>
        <message>
            <source>無効な値 /PrintTopMargin=</source>
            <translation>Invalid value /PrintTopMargin=</translation>
        </message>
        <message>
            <source>無効な値 /PrintBottomMargin=</source>
            <translation>Invalid value /PrintBottomMargin=</translation>
        </message>
        <message>
            <source>無効な値 /PrintLeftMargin=</source>
            <translation>Invalid value /PrintLeftMargin=</translation>
        </message>
        <message>
            <source>無効な値 /PrintRightMargin=</source>
            <translation>Invalid value /PrintRightMargin=</translation>
        </message>
        <message>
            <source>無効な値 /PrintFontSize=</source>
            <translation>Invalid value /PrintFontSize=</translation>
        </message>
        <message>
            <source>無効な値 /PrinterPaperSize=</source>
            <translation>Invalid value /PrinterPaperSize=</translation>
        </message>
    </context>
    <context>
        <name>PrintColumns</name>
        <message>
            <source>部材 / 資材番号</source>
            <translation>Part / stock number</translation>
        </message>
        <message>
            <source>1D長さ / 2D横</source>
            <translation>1D length / 2D width</translation>
        </message>
        <message>
            <source>2D縦</source>
            <translation>2D height</translation>
        </message>
        <message>
            <source>対角寸法（2D部材のみ）</source>
            <translation>Diagonal (2D parts only)</translation>
        </message>
        <message>
            <source>本数 / 枚数</source>
            <translation>Quantity</translation>
        </message>
        <message>
            <source>回転 / 先行使用資材</source>
            <translation>Rotation / use first</translation>
        </message>
        <message>
            <source>コメント１</source>
            <translation>Comment 1</translation>
        </message>
        <message>
            <source>コメント２</source>
            <translation>Comment 2</translation>
        </message>
        <message>
            <source>コメント３</source>
            <translation>Comment 3</translation>
        </message>
        <message>
            <source>1次元片側加工</source>
            <translation>1D processed end</translation>
        </message>
        <message>
            <source>単価</source>
            <translation>Unit price</translation>
        </message>
        <message>
            <source>単価小計</source>
            <translation>Price subtotal</translation>
        </message>
    </context>
    <context>
        <name>PrintSetUp</name>
        <message>
            <source>余白と段組みの間隔は0以上にしてください.</source>
            <translation>Margins and the space between columns must be 0 or more.</translation>
        </message>
        <message>
            <source>段組みの組数は1から4にしてください.</source>
            <translation>The number of columns must be from 1 to 4.</translation>
        </message>
        <message>
            <source>印刷フォントのサイズは1以上にしてください.</source>
            <translation>The print font size must be 1 or more.</translation>
        </message>
    </context>
    <context>
        <name>RecoveryCopies</name>
        <message>
            <source>実行中のプログラムが使っています.</source>
            <translation>A running instance of the program is using it.</translation>
        </message>
    </context>
    <context>
        <name>TCreateRandomDataForm</name>
        <message>
            <source>資材データが存在しないので[%1]を仮に入力しますか？資材データは先に手入力してください。</source>
            <translation>There is no stock. Enter [%1] for now? Please enter the stock first.</translation>
        </message>
        <message>
            <source>資材データが存在しないので[%1 * %2]を仮に入力しますか？資材データは先に手入力してください。</source>
            <translation>There is no stock. Enter [%1 * %2] for now? Please enter the stock first.</translation>
        </message>
    </context>
    <context>
        <name>THelpCommands</name>
        <message>
            <source>バージョン情報</source>
            <translation>About</translation>
        </message>
        <message>
            <source>サイトのアドレスが設定されていません.</source>
            <translation>No web site address is set.</translation>
        </message>
        <message>
            <source>ヘルプ(&amp;H)...</source>
            <translation>&amp;Help...</translation>
        </message>
        <message>
            <source>最新バージョンをチェック(&amp;V)</source>
            <translation>Check for a newer &amp;version</translation>
        </message>
        <message>
            <source>バージョン情報(&amp;A)</source>
            <translation>&amp;About</translation>
        </message>
        <message>
            <source>ヘルプ(&amp;H)</source>
            <translation>&amp;Help</translation>
        </message>
        <message>
            <source>ヘルプのアドレスが設定されていません.</source>
            <translation>No online help address is set.</translation>
        </message>
    </context>
    <context>
        <name>TMainForm</name>
        <message>
            <source>%1 を削除しますか？</source>
            <translation>Delete %1?</translation>
        </message>
        <message>
            <source>元に戻すことはできません.</source>
            <translation>This cannot be undone.</translation>
        </message>
    </context>
    <context>
        <name>TSheetPropertyForm</name>
        <message>
            <source>%1 のプロパティ</source>
            <translation>Properties of %1</translation>
        </message>
        <message>
            <source>%1文字以下</source>
            <translation>%1 characters at most</translation>
        </message>
        <message>
            <source>長さの形式が異なるシートは変更しません: %1</source>
            <translation>Sheets with another length format are not changed: %1</translation>
        </message>
    </context>
    <context>
        <name>TVersionCheck</name>
        <message>
            <source>https: 以外のアドレスは開きません.</source>
            <translation>Only https: addresses are opened.</translation>
        </message>
        <message>
            <source>現在のバージョン:</source>
            <translation>Current version:</translation>
        </message>
        <message>
            <source>バージョンチェック</source>
            <translation>Version check</translation>
        </message>
        <message>
            <source>サーバーのバージョン:</source>
            <translation>Server version:</translation>
        </message>
        <message>
            <source>新バージョンがあります. サイトを開きますか？</source>
            <translation>A new version is available. Open the web site?</translation>
        </message>
        <message>
            <source>サイトのアドレスが設定されていません.</source>
            <translation>No web site address is set.</translation>
        </message>
        <message>
            <source>最新バージョンの確認はできませんでした.</source>
            <translation>The newest version could not be checked.</translation>
        </message>
    </context>
</TS>
