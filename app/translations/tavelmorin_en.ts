<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ja_JP">
<context>
    <name>CandidateList</name>
    <message>
        <source>歩留まり</source>
        <translation>Yield</translation>
    </message>
    <message>
        <source>図数</source>
        <translation>Layouts</translation>
    </message>
    <message>
        <source>連続配置</source>
        <translation>Consecutive parts</translation>
    </message>
    <message>
        <source>板またがり</source>
        <translation>Parts across panels</translation>
    </message>
    <message>
        <source>回転工程数</source>
        <translation>Rotations</translation>
    </message>
    <message>
        <source>最大残材サイズ</source>
        <translation>Largest remnant</translation>
    </message>
    <message>
        <source>資材価格合計</source>
        <translation>Total stock cost</translation>
    </message>
</context>
<context>
    <name>DialogButtons</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>ヘルプ(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
</context>
<context>
    <name>DocumentFiles</name>
    <message>
        <source>ファイルが見つかりません.</source>
        <translation>The file was not found.</translation>
    </message>
    <message>
        <source>フォルダーは開けません.</source>
        <translation>A folder cannot be opened.</translation>
    </message>
    <message>
        <source>通常のファイルではありません.</source>
        <translation>Not a regular file.</translation>
    </message>
    <message>
        <source>ファイルを読み込む権限がありません.</source>
        <translation>You have no permission to read the file.</translation>
    </message>
    <message>
        <source>読み込めないか、文字コードが無効です.</source>
        <translation>It cannot be read, or its encoding is invalid.</translation>
    </message>
</context>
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
        <translation>Some parts cannot be placed.</translation>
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
    <name>FileFilters</name>
    <message>
        <source>カンマ区切りファイル (*.CSV *.csv)</source>
        <translation>Comma-separated files (*.CSV *.csv)</translation>
    </message>
    <message>
        <source>テキスト ファイル (*.TXT *.txt)</source>
        <translation>Text files (*.TXT *.txt)</translation>
    </message>
    <message>
        <source>すべてのファイル (*)</source>
        <translation>All files (*)</translation>
    </message>
    <message>
        <source>テキストファイル (*.TXT *.txt)</source>
        <translation>Text files (*.TXT *.txt)</translation>
    </message>
    <message>
        <source>XMLファイル (*.xml)</source>
        <translation>XML files (*.xml)</translation>
    </message>
</context>
<context>
    <name>PartsColor</name>
    <message>
        <source>部材色リストファイルではありません.</source>
        <translation>This is not a part colour list file.</translation>
    </message>
    <message>
        <source>古い形式の部材色リストファイルは読み込めません.</source>
        <translation>Part colour list files of the old format cannot be read.</translation>
    </message>
    <message>
        <source>部材色リストファイルが途中で切れています.</source>
        <translation>The part colour list file is cut short.</translation>
    </message>
    <message>
        <source>空き (削除不可)</source>
        <translation>Free space (fixed)</translation>
    </message>
    <message>
        <source>部材標準 (削除不可)</source>
        <translation>Part (fixed)</translation>
    </message>
    <message>
        <source>部材選択 (削除不可)</source>
        <translation>Selected part (fixed)</translation>
    </message>
    <message>
        <source>部材色リストファイル(*.ColorList)</source>
        <translation>Part colour lists (*.ColorList)</translation>
    </message>
    <message>
        <source>Sumple</source>
        <translation>Sample</translation>
    </message>
</context>
<context>
    <name>Print</name>
    <message>
        <source>プリンタを選択してください.</source>
        <translation>Please choose a printer.</translation>
    </message>
    <message>
        <source>すべての部材が回転可</source>
        <translation>All parts may rotate</translation>
    </message>
    <message>
        <source>すべての部材が回転不可</source>
        <translation>No part may rotate</translation>
    </message>
    <message>
        <source>アサリ寸法</source>
        <translation>Kerf</translation>
    </message>
    <message>
        <source>歩留まり</source>
        <translation>Yield</translation>
    </message>
    <message>
        <source>トリミング</source>
        <translation>Trims</translation>
    </message>
    <message>
        <source>加工部分を除く</source>
        <translation>without the processed ends</translation>
    </message>
    <message>
        <source>上</source>
        <translation>Top</translation>
    </message>
    <message>
        <source>下</source>
        <translation>Bottom</translation>
    </message>
    <message>
        <source>左</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>右</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>資材</source>
        <translation>Stock</translation>
    </message>
    <message>
        <source>リスト</source>
        <translation> list</translation>
    </message>
    <message>
        <source>配置不可能部材</source>
        <translation>Unplaced parts</translation>
    </message>
    <message>
        <source>部材</source>
        <translation>Parts</translation>
    </message>
    <message>
        <source>残</source>
        <translation>Rest</translation>
    </message>
    <message>
        <source>残材</source>
        <translation>Remnants</translation>
    </message>
    <message>
        <source>合計</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>総数</source>
        <translation>Pieces</translation>
    </message>
    <message>
        <source>種類数</source>
        <translation>Types</translation>
    </message>
    <message>
        <source>総延長</source>
        <translation>Total length</translation>
    </message>
    <message>
        <source>長さ</source>
        <translation>Length</translation>
    </message>
    <message>
        <source>対角</source>
        <translation>Diagonal</translation>
    </message>
    <message>
        <source>本数</source>
        <translation>Qty</translation>
    </message>
    <message>
        <source>枚数</source>
        <translation>Qty</translation>
    </message>
    <message>
        <source>回</source>
        <translation>Rot.</translation>
    </message>
    <message>
        <source>先</source>
        <translation>1st</translation>
    </message>
    <message>
        <source>単価</source>
        <translation>Unit price</translation>
    </message>
    <message>
        <source>単価小計</source>
        <translation>Price subtotal</translation>
    </message>
    <message>
        <source>加</source>
        <translation>Proc.</translation>
    </message>
    <message>
        <source>残材のみのため図を省略</source>
        <translation>Remnant only: no drawing</translation>
    </message>
    <message>
        <source>分割</source>
        <translation>Split</translation>
    </message>
    <message>
        <source>段組みの列の幅が狭すぎます. 余白、組数と間隔を見直してください.</source>
        <translation>The text columns are too narrow. Check the margins, the number of columns and their spacing.</translation>
    </message>
    <message>
        <source>印刷フォントが用紙に対して大きすぎます. フォントのサイズと余白を見直してください.</source>
        <translation>The print font is too large for the paper. Check the font size and the margins.</translation>
    </message>
    <message>
        <source>Err. Unable to get printer information.</source>
        <translation>Err. Unable to get printer information.</translation>
    </message>
    <message>
        <source>印刷描画中...</source>
        <translation>Drawing the pages...</translation>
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
    <name>ProjectFiles</name>
    <message>
        <source>空のファイルです.</source>
        <translation>The file is empty.</translation>
    </message>
    <message>
        <source>ファイル オープン中...</source>
        <translation>Opening the file...</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>工程数優先(&amp;P)</source>
        <translation>Fewest &amp;processes</translation>
    </message>
    <message>
        <source>残材長さ優先(&amp;R)</source>
        <translation>Longest &amp;remnants</translation>
    </message>
    <message>
        <source>1次元テキスト(&amp;T)</source>
        <translation>1D &amp;text</translation>
    </message>
    <message>
        <source>デバッグ ビュー(&amp;D)</source>
        <translation>&amp;Debug view</translation>
    </message>
    <message>
        <source>拡大(&amp;I)</source>
        <translation>Zoom &amp;in</translation>
    </message>
    <message>
        <source>縮小(&amp;O)</source>
        <translation>Zoom &amp;out</translation>
    </message>
    <message>
        <source>ズーム率(&amp;C)...</source>
        <translation>&amp;Custom zoom...</translation>
    </message>
    <message>
        <source>表示(&amp;V)</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>次の図を検索(&amp;N)</source>
        <translation>Find the &amp;next layout</translation>
    </message>
    <message>
        <source>拡大率の指定(%)</source>
        <translation>Zoom ratio (%)</translation>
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
    <name>SheetXml</name>
    <message>
        <source>無効なファイル形式です.</source>
        <translation>Invalid file format.</translation>
    </message>
    <message>
        <source>文書型宣言があります.</source>
        <translation>The file has a document type declaration.</translation>
    </message>
    <message>
        <source>UTF-8 として無効な文字があります.</source>
        <translation>The file holds bytes that are not valid UTF-8.</translation>
    </message>
    <message>
        <source>新形式のファイルです. バージョンアップしてください.</source>
        <translation>The file is of a newer format. Please update the program.</translation>
    </message>
</context>
<context>
    <name>SolutionDrawing</name>
    <message>
        <source>分割</source>
        <translation>Split</translation>
    </message>
    <message>
        <source>配置不可能部材があります.</source>
        <translation>Some parts cannot be placed.</translation>
    </message>
    <message>
        <source>残材のみのため図を省略</source>
        <translation>Remnant only: no drawing</translation>
    </message>
    <message>
        <source>残材</source>
        <translation>Remnant</translation>
    </message>
    <message>
        <source>横置き</source>
        <translation>As listed</translation>
    </message>
    <message>
        <source>縦置き</source>
        <translation>Rotated</translation>
    </message>
    <message>
        <source>本数</source>
        <translation>Qty</translation>
    </message>
    <message>
        <source>枚数</source>
        <translation>Qty</translation>
    </message>
    <message>
        <source>回転可</source>
        <translation>may rotate</translation>
    </message>
    <message>
        <source>回転不可</source>
        <translation>no rotation</translation>
    </message>
</context>
<context>
    <name>TBoardSizeSetFrame</name>
    <message>
        <source>貼り付けるテキストが大きすぎます.</source>
        <translation>The text to paste is too large.</translation>
    </message>
    <message>
        <source>貼り付けるデータはテキストではありません.</source>
        <translation>The data to paste is not text.</translation>
    </message>
    <message>
        <source>貼り付けるセルのテキストが長すぎます.</source>
        <translation>The text of a cell to paste is too long.</translation>
    </message>
    <message>
        <source>貼り付ける行が多すぎます.</source>
        <translation>There are too many rows to paste.</translation>
    </message>
    <message>
        <source>長さ</source>
        <translation>Length</translation>
    </message>
    <message>
        <source>本数</source>
        <translation>Qty</translation>
    </message>
    <message>
        <source>枚数</source>
        <translation>Qty</translation>
    </message>
    <message>
        <source>回転</source>
        <translation>Rotate</translation>
    </message>
    <message>
        <source>加工</source>
        <translation>Processed</translation>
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
    <name>TDocumentCommands</name>
    <message>
        <source>編集されています. 保存しますか?</source>
        <translation>The document has been edited. Save it?</translation>
    </message>
    <message>
        <source>開く</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>名前を付けて保存</source>
        <translation>Save as</translation>
    </message>
    <message>
        <source>開く(&amp;O)...</source>
        <translation>&amp;Open...</translation>
    </message>
    <message>
        <source>上書保存(&amp;S)</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>名前を付けて保存(&amp;A)...</source>
        <translation>Save &amp;as...</translation>
    </message>
    <message>
        <source>新規作成(&amp;N)</source>
        <translation>&amp;New</translation>
    </message>
    <message>
        <source>終了(&amp;X)</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>ファイル(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>開けないファイル形式です.</source>
        <translation>This kind of file cannot be opened.</translation>
    </message>
    <message>
        <source>は既に存在します. 上書きしますか?</source>
        <translation> already exists. Replace it?</translation>
    </message>
    <message>
        <source>ファイル保存中...</source>
        <translation>Saving the file...</translation>
    </message>
    <message>
        <source>保存できませんでした.</source>
        <translation>The file could not be saved.</translation>
    </message>
    <message>
        <source>新しいウィンドウを開けませんでした.</source>
        <translation>A new window could not be opened.</translation>
    </message>
    <message>
        <source>ドロップするファイルは１個にしてください.</source>
        <translation>Drop one file at a time.</translation>
    </message>
    <message>
        <source>インポートできないファイル形式です.</source>
        <translation>This kind of file cannot be imported.</translation>
    </message>
    <message>
        <source>ファイルを読み込めませんでした.</source>
        <translation>The file could not be read.</translation>
    </message>
    <message>
        <source>指定のファイルは存在しません.</source>
        <translation>The file does not exist.</translation>
    </message>
    <message>
        <source>前回正常終了しなかった可能性のあるデータファイルを再現しますか？</source>
        <translation>The program may not have ended normally last time. Restore its data file?</translation>
    </message>
    <message>
        <source>復元用のデータファイルを開けませんでした. ファイルは次の場所に残してあります:</source>
        <translation>The recovery data file could not be opened. It was kept here:</translation>
    </message>
    <message>
        <source>復元用のデータファイルを削除できませんでした:</source>
        <translation>The recovery data file could not be deleted:</translation>
    </message>
    <message>
        <source>Lumen Tascadeファイル (*.tvmx *.tvmp *.xml)</source>
        <translation>Lumen Tascade files (*.tvmx *.tvmp *.xml)</translation>
    </message>
    <message>
        <source>Lumen Tascadeファイル (*.tvmx)</source>
        <translation>Lumen Tascade files (*.tvmx)</translation>
    </message>
    <message>
        <source>旧Tavelmorinファイル (*.tvmp)</source>
        <translation>Old Tavelmorin files (*.tvmp)</translation>
    </message>
</context>
<context>
    <name>TEncodingFileDialog</name>
    <message>
        <source>BOMで判定</source>
        <translation>Detect from BOM</translation>
    </message>
</context>
<context>
    <name>TFigureExport</name>
    <message>
        <source>図が空のため保存できません: %1</source>
        <translation>The figure is empty and cannot be saved: %1</translation>
    </message>
    <message>
        <source>図が大きすぎるため画像を作れません (%1 x %2): %3</source>
        <translation>The figure is too large for an image (%1 x %2): %3</translation>
    </message>
    <message>
        <source>画像を作れません: %1</source>
        <translation>Cannot create the image: %1</translation>
    </message>
    <message>
        <source>フォルダーにはファイルを保存できません: %1</source>
        <translation>Cannot save a file as a folder: %1</translation>
    </message>
    <message>
        <source>図を描けません</source>
        <translation>Cannot draw the figure</translation>
    </message>
    <message>
        <source>EMF, BMP, PNG, DXF のいずれかの拡張子を指定してください: %1</source>
        <translation>Give one of the extensions EMF, BMP, PNG or DXF: %1</translation>
    </message>
    <message>
        <source>レイアウト %1: %2</source>
        <translation>Layout %1: %2</translation>
    </message>
    <message>
        <source>残材</source>
        <translation>Remnant</translation>
    </message>
    <message>
        <source>分割</source>
        <translation>Split</translation>
    </message>
    <message>
        <source>レイアウトがありません</source>
        <translation>There is no layout</translation>
    </message>
    <message>
        <source>DXF の文字コードが選ばれていません</source>
        <translation>No encoding is chosen for DXF</translation>
    </message>
    <message>
        <source>DXF を作れません</source>
        <translation>Cannot create the DXF file</translation>
    </message>
</context>
<context>
    <name>TFindDigForm</name>
    <message>
        <source>検索する方向</source>
        <translation>Direction</translation>
    </message>
    <message>
        <source>上へ(&amp;U)</source>
        <translation>&amp;Up</translation>
    </message>
    <message>
        <source>下へ(&amp;D)</source>
        <translation>&amp;Down</translation>
    </message>
</context>
<context>
    <name>THelpCommands</name>
    <message>
        <source>バージョン情報</source>
        <translation>About</translation>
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
    <message>
        <source>Version %1 %2</source>
        <translation>Version %1 %2</translation>
    </message>
</context>
<context>
    <name>TListFileCommands</name>
    <message>
        <source>%1 行目の文字「%2」(U+%3) は %4 で書けません. 別の文字コードを選んでください.</source>
        <translation>The character &quot;%2&quot; (U+%3) in row %1 cannot be written in %4. Choose another encoding.</translation>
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
    <message>
        <source>ファイルが大きすぎます (%1 MiB 以下): %2</source>
        <translation>The file is too large (%1 MiB at most): %2</translation>
    </message>
    <message>
        <source>使用資材</source>
        <translation>Used stock</translation>
    </message>
    <message>
        <source>部材</source>
        <translation>Parts</translation>
    </message>
    <message>
        <source>資材</source>
        <translation>Stock</translation>
    </message>
    <message>
        <source>先行使用資材</source>
        <translation>Stock used first</translation>
    </message>
    <message>
        <source>残材</source>
        <translation>Remnants</translation>
    </message>
    <message>
        <source>配置不可能部材</source>
        <translation>Unplaced parts</translation>
    </message>
    <message>
        <source>枚数無制限</source>
        <translation>Unlimited quantity</translation>
    </message>
    <message>
        <source>枚数</source>
        <translation>Qty</translation>
    </message>
    <message>
        <source>回転可</source>
        <translation>May rotate</translation>
    </message>
    <message>
        <source>回転不可</source>
        <translation>No rotation</translation>
    </message>
    <message>
        <source>単価</source>
        <translation>Unit price</translation>
    </message>
    <message>
        <source>無題</source>
        <translation>Untitled</translation>
    </message>
    <message>
        <source> -(更新)-</source>
        <translation> (modified)</translation>
    </message>
    <message>
        <source>使用資材計(長さ * 本数)</source>
        <translation>Used stock total (length * bars)</translation>
    </message>
    <message>
        <source>使用資材(長さ * 本数) = (部材長さ * 部材本数) + ... + 残材</source>
        <translation>Used stock (length * bars) = (part length * parts) + ... + remnant</translation>
    </message>
    <message>
        <source>資材価格合計</source>
        <translation>Total stock cost</translation>
    </message>
    <message>
        <source>歩留まり</source>
        <translation>Yield</translation>
    </message>
    <message>
        <source>図数</source>
        <translation>Layouts</translation>
    </message>
    <message>
        <source>連続配置</source>
        <translation>Consecutive parts</translation>
    </message>
    <message>
        <source>回転工程数</source>
        <translation>Rotations</translation>
    </message>
    <message>
        <source>板またがり</source>
        <translation>Parts across panels</translation>
    </message>
    <message>
        <source>最大残材サイズ</source>
        <translation>Largest remnant</translation>
    </message>
    <message>
        <source>実行時間</source>
        <translation>Run time</translation>
    </message>
    <message>
        <source>コメント</source>
        <translation>Comment</translation>
    </message>
    <message>
        <source>長さ</source>
        <translation>Length</translation>
    </message>
    <message>
        <source>本数</source>
        <translation>Qty</translation>
    </message>
    <message>
        <source>配置図番号</source>
        <translation>Layout no.</translation>
    </message>
    <message>
        <source>Sheet</source>
        <translation>Sheet</translation>
    </message>
</context>
<context>
    <name>TRegex</name>
    <message>
        <source>正規表現が正しくありません: </source>
        <translation>Invalid regular expression: </translation>
    </message>
    <message>
        <source>正規表現の照合を中止しました: </source>
        <translation>Regular expression matching stopped: </translation>
    </message>
    <message>
        <source>正規表現で置換できません: </source>
        <translation>Cannot replace with the regular expression: </translation>
    </message>
</context>
<context>
    <name>TRunLifecycle</name>
    <message>
        <source>復元用のデータファイルを保存できませんでした. 最適化はそのまま続けます.</source>
        <translation>The recovery copy could not be saved. The optimisation goes on.</translation>
    </message>
    <message>
        <source>最適化中...</source>
        <translation>Optimising...</translation>
    </message>
    <message>
        <source>強制終了中...</source>
        <translation>Stopping...</translation>
    </message>
    <message>
        <source>経過時間</source>
        <translation>Elapsed time</translation>
    </message>
    <message>
        <source>試行回数</source>
        <translation>Trials</translation>
    </message>
    <message>
        <source>「加工部分の長さ」設定に対して加工付き部材のサイズが無効な値です.</source>
        <translation>The size of a part with processed ends is invalid for the &quot;Length of the processed part&quot; setting.</translation>
    </message>
    <message>
        <source>「後から加工することで変化する長さ」設定が加工付き部材のサイズに対して無効な値です.</source>
        <translation>The &quot;Length change from later processing&quot; setting is invalid for the size of a part with processed ends.</translation>
    </message>
    <message>
        <source>資材コストの最小化</source>
        <translation>Minimise the stock cost</translation>
    </message>
    <message>
        <source>「%s」オプションを利用するときは、すべての資材単価と<byte value="xd"/>
１次元は「後から部材を加工するコスト」を設定してください. </source>
        <translation>To use the &quot;%s&quot; option, set the unit price of every stock and,<byte value="xd"/>
for 1D, the &quot;Cost of processing a part later&quot;. </translation>
    </message>
    <message>
        <source>サイズの小さな資材よりも同じか低い価格をつけている資材があります.</source>
        <translation>Some stock is priced the same as or lower than a smaller stock.</translation>
    </message>
    <message>
        <source>続行しますか？</source>
        <translation>Continue?</translation>
    </message>
    <message>
        <source>配置不可能な部材があります.</source>
        <translation>Some parts cannot be placed.</translation>
    </message>
</context>
<context>
    <name>TSettingsStore</name>
    <message>
        <source>Cannot write %1</source>
        <translation>Cannot write %1</translation>
    </message>
    <message>
        <source>Key path too deep or too long: %1</source>
        <translation>Key path too deep or too long: %1</translation>
    </message>
    <message>
        <source>Key path too deep or too long</source>
        <translation>Key path too deep or too long</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>Cannot write %1: %2</translation>
    </message>
    <message>
        <source>Cannot read %1</source>
        <translation>Cannot read %1</translation>
    </message>
</context>
<context>
    <name>TSheet</name>
    <message>
        <source>コメント</source>
        <translation>Comment</translation>
    </message>
    <message>
        <source>再計算が必要です.</source>
        <translation>The sheet must be solved again.</translation>
    </message>
</context>
<context>
    <name>TSheetBook</name>
    <message>
        <source>×%d本</source>
        <translation>x%d pcs</translation>
    </message>
    <message>
        <source>×%d枚</source>
        <translation>x%d pcs</translation>
    </message>
    <message>
        <source>横</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>縦</source>
        <translation>Height</translation>
    </message>
    <message>
        <source>シート「%1」の%2の値が無効です: %3</source>
        <translation>Invalid %2 value in sheet &quot;%1&quot;: %3</translation>
    </message>
    <message>
        <source>アサリ寸法</source>
        <translation>kerf</translation>
    </message>
    <message>
        <source>トリミング(左)</source>
        <translation>trim (left)</translation>
    </message>
    <message>
        <source>トリミング(右)</source>
        <translation>trim (right)</translation>
    </message>
    <message>
        <source>トリミング(上)</source>
        <translation>trim (top)</translation>
    </message>
    <message>
        <source>トリミング(下)</source>
        <translation>trim (bottom)</translation>
    </message>
    <message>
        <source>最大切断可能長</source>
        <translation>longest cut</translation>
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
    <message>
        <source>シートの追加</source>
        <translation>Add sheet</translation>
    </message>
    <message>
        <source>シートのプロパティ</source>
        <translation>Sheet properties</translation>
    </message>
    <message>
        <source>端加工の有無を変更しますか?<byte value="xd"/>
元に戻すことはできません.</source>
        <translation>Change whether ends are processed?<byte value="xd"/>
This cannot be undone.</translation>
    </message>
    <message>
        <source>部材の回転設定を変更しますか？ 元に戻すことはできません.</source>
        <translation>Change the rotation setting of the parts? This cannot be undone.</translation>
    </message>
    <message>
        <source>シート名が不正です.</source>
        <translation>Invalid sheet name.</translation>
    </message>
    <message>
        <source>名前が長すぎます。</source>
        <translation>The name is too long.</translation>
    </message>
    <message>
        <source>使用できない文字が含まれています.</source>
        <translation>It contains characters that cannot be used.</translation>
    </message>
    <message>
        <source>¥ /&#x3000;:&#x3000;*&#x3000;?&#x3000;&quot;&#x3000;&lt;&#x3000;&gt;&#x3000;|</source>
        <translation>\ / : * ? &quot; &lt; &gt; |</translation>
    </message>
    <message>
        <source>コメント欄の列を削除しますか？</source>
        <translation>Delete the comment columns?</translation>
    </message>
    <message>
        <source>元に戻すことはできません.</source>
        <translation>This cannot be undone.</translation>
    </message>
    <message>
        <source>シート名が既存と重複しています.</source>
        <translation>A sheet with this name already exists.</translation>
    </message>
    <message>
        <source>すべてのシートに適応しました.</source>
        <translation>Applied to all sheets.</translation>
    </message>
    <message>
        <source>Max: %1</source>
        <translation>Max: %1</translation>
    </message>
    <message>
        <source>( Max: %1 )</source>
        <translation>(at most %1)</translation>
    </message>
</context>
<context>
    <name>TVersionCheck</name>
    <message>
        <source>ブラウザーでアドレスを開けませんでした.</source>
        <translation>No browser could open the address.</translation>
    </message>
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
<context>
    <name>TZKMSolver</name>
    <message>
        <source>資材</source>
        <translation>Stock</translation>
    </message>
    <message>
        <source>部材</source>
        <translation>Parts</translation>
    </message>
    <message>
        <source>%1の数が上限を超えました.</source>
        <translation>The number of %1 is above the limit.</translation>
    </message>
</context>
<context>
    <name>tvm::TBoardSizeSetFrame</name>
    <message>
        <source>元に戻す(&amp;U)</source>
        <translation>&amp;Undo</translation>
    </message>
    <message>
        <source>切り取り(&amp;T)</source>
        <translation>Cu&amp;t</translation>
    </message>
    <message>
        <source>コピー(&amp;C)</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>貼り付け(&amp;P)</source>
        <translation>&amp;Paste</translation>
    </message>
    <message>
        <source>削除(&amp;D)</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>行の挿入(&amp;I)</source>
        <translation>&amp;Insert row</translation>
    </message>
    <message>
        <source>行の削除(&amp;D)</source>
        <translation>Delete ro&amp;w</translation>
    </message>
    <message>
        <source>縦横を入れ替え(&amp;S)</source>
        <translation>&amp;Swap width and height</translation>
    </message>
    <message>
        <source>空白行の削除(&amp;B)</source>
        <translation>Delete &amp;blank rows</translation>
    </message>
    <message>
        <source>すべて選択(&amp;A)</source>
        <translation>Select &amp;all</translation>
    </message>
</context>
<context>
    <name>tvm::TCandidateListView</name>
    <message>
        <source>コピー(&amp;C)</source>
        <translation>&amp;Copy</translation>
    </message>
</context>
<context>
    <name>tvm::TCreateRandomDataForm</name>
    <message>
        <source>テスト用ランダム(部材)データ生成</source>
        <translation>Random part data for testing</translation>
    </message>
    <message>
        <source>縦</source>
        <translation>Height</translation>
    </message>
    <message>
        <source>最小サイズ</source>
        <translation>Smallest size</translation>
    </message>
    <message>
        <source>最大サイズ</source>
        <translation>Largest size</translation>
    </message>
    <message>
        <source>横</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>最大枚数</source>
        <translation>Largest quantity</translation>
    </message>
    <message>
        <source>サンプル数</source>
        <translation>Number of rows</translation>
    </message>
    <message>
        <source>資材のデータを先に手入力してください</source>
        <translation>Please enter the stock first</translation>
    </message>
    <message>
        <source>更新</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>生成</source>
        <translation>Generate</translation>
    </message>
</context>
<context>
    <name>tvm::TDebugPane</name>
    <message>
        <source>例外テスト</source>
        <translation>Exception test</translation>
    </message>
</context>
<context>
    <name>tvm::TEncodingFileDialog</name>
    <message>
        <source>文字コード(&amp;E):</source>
        <translation>&amp;Encoding:</translation>
    </message>
</context>
<context>
    <name>tvm::TFindCommands</name>
    <message>
        <source>検索(&amp;F)...</source>
        <translation>&amp;Find...</translation>
    </message>
    <message>
        <source>次を検索(&amp;N)</source>
        <translation>Find &amp;next</translation>
    </message>
    <message>
        <source>置換(&amp;R)...</source>
        <translation>&amp;Replace...</translation>
    </message>
</context>
<context>
    <name>tvm::TFindDigForm</name>
    <message>
        <source>検索</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>コメント(&amp;D)</source>
        <translation>C&amp;omment</translation>
    </message>
    <message>
        <source>サイズ(&amp;S)</source>
        <translation>&amp;Size</translation>
    </message>
    <message>
        <source>部材番号(&amp;N)</source>
        <translation>Part &amp;number</translation>
    </message>
    <message>
        <source>大文字と小文字を区別する(&amp;C)</source>
        <translation>Match &amp;case</translation>
    </message>
    <message>
        <source>正規表現(&amp;E)</source>
        <translation>Regular &amp;expression</translation>
    </message>
    <message>
        <source>横</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>縦</source>
        <translation>Height</translation>
    </message>
    <message>
        <source>±:</source>
        <translation>±:</translation>
    </message>
    <message>
        <source>次を検索(&amp;F)</source>
        <translation>&amp;Find next</translation>
    </message>
</context>
<context>
    <name>tvm::TLayoutView</name>
    <message>
        <source>一番上に配置図を移動(&amp;T)</source>
        <translation>Move the layout to the &amp;top</translation>
    </message>
    <message>
        <source>ひとつ上に(&amp;U)</source>
        <translation>One &amp;up</translation>
    </message>
    <message>
        <source>ひとつ下に(&amp;D)</source>
        <translation>One &amp;down</translation>
    </message>
    <message>
        <source>一番下に(&amp;B)</source>
        <translation>To the &amp;bottom</translation>
    </message>
</context>
<context>
    <name>tvm::TListFileActions</name>
    <message>
        <source>部材リスト(&amp;P)...</source>
        <translation>&amp;Parts list...</translation>
    </message>
    <message>
        <source>原板リスト(&amp;S)...</source>
        <translation>&amp;Stock list...</translation>
    </message>
    <message>
        <source>先行消費財(&amp;R)...</source>
        <translation>Stock used fi&amp;rst...</translation>
    </message>
    <message>
        <source>原版リスト(&amp;S)...</source>
        <translation>&amp;Stock list...</translation>
    </message>
    <message>
        <source>先行消費財リスト(&amp;R)...</source>
        <translation>Stock used fi&amp;rst list...</translation>
    </message>
    <message>
        <source>メモ(&amp;M)</source>
        <translation>&amp;Memo</translation>
    </message>
    <message>
        <source>エクスポート(&amp;E)...</source>
        <translation>&amp;Export...</translation>
    </message>
    <message>
        <source>インポート(&amp;I)...</source>
        <translation>&amp;Import...</translation>
    </message>
    <message>
        <source>「%1」リストをCSVファイルにエクスポート</source>
        <translation>Export the &quot;%1&quot; list to a CSV file</translation>
    </message>
    <message>
        <source>CSVファイルから「%1」リストにインポート</source>
        <translation>Import the &quot;%1&quot; list from a CSV file</translation>
    </message>
    <message>
        <source>メモの保存</source>
        <translation>Save the memo</translation>
    </message>
    <message>
        <source>ファイルからメモにインポート</source>
        <translation>Import the memo from a file</translation>
    </message>
</context>
<context>
    <name>tvm::TListPages</name>
    <message>
        <source>部材</source>
        <translation>Parts</translation>
    </message>
    <message>
        <source>資材</source>
        <translation>Stock</translation>
    </message>
    <message>
        <source>先行使用資材</source>
        <translation>Stock used first</translation>
    </message>
    <message>
        <source>残材</source>
        <translation>Remnants</translation>
    </message>
    <message>
        <source>未配置部材</source>
        <translation>Unplaced parts</translation>
    </message>
    <message>
        <source>使用資材</source>
        <translation>Used stock</translation>
    </message>
    <message>
        <source>メモ</source>
        <translation>Memo</translation>
    </message>
    <message>
        <source>切り取り(&amp;T)</source>
        <translation>Cu&amp;t</translation>
    </message>
    <message>
        <source>コピー(&amp;C)</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>貼り付け(&amp;P)</source>
        <translation>&amp;Paste</translation>
    </message>
    <message>
        <source>削除(&amp;D)</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>元に戻す(&amp;U)</source>
        <translation>&amp;Undo</translation>
    </message>
    <message>
        <source>すべて選択(&amp;A)</source>
        <translation>Select &amp;all</translation>
    </message>
    <message>
        <source>行の挿入(&amp;I)</source>
        <translation>&amp;Insert row</translation>
    </message>
    <message>
        <source>行の削除(&amp;D)</source>
        <translation>Delete ro&amp;w</translation>
    </message>
    <message>
        <source>縦横を入れ替え(&amp;S)</source>
        <translation>&amp;Swap width and height</translation>
    </message>
    <message>
        <source>空白行の削除(&amp;B)</source>
        <translation>Delete &amp;blank rows</translation>
    </message>
    <message>
        <source>面積順</source>
        <translation>By area</translation>
    </message>
</context>
<context>
    <name>tvm::TMainForm</name>
    <message>
        <source>シート(&amp;S)</source>
        <translation>&amp;Sheet</translation>
    </message>
    <message>
        <source>ファイルが大きすぎます.</source>
        <translation>The file is too large.</translation>
    </message>
    <message>
        <source>行が多すぎます.</source>
        <translation>There are too many lines.</translation>
    </message>
    <message>
        <source>長すぎる行があります.</source>
        <translation>A line is too long.</translation>
    </message>
    <message>
        <source>ファイルが存在しません.</source>
        <translation>The file does not exist.</translation>
    </message>
    <message>
        <source>設定ファイル (.tvmini) ではありません.</source>
        <translation>Not a settings file (.tvmini).</translation>
    </message>
    <message>
        <source>編集(&amp;E)</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>配置計算(&amp;S)</source>
        <translation>&amp;Solve</translation>
    </message>
    <message>
        <source>再計算(&amp;R)</source>
        <translation>&amp;Recalculate</translation>
    </message>
    <message>
        <source>強制終了</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>エクスポート(&amp;E)</source>
        <translation>&amp;Export</translation>
    </message>
    <message>
        <source>インポート(&amp;I)</source>
        <translation>&amp;Import</translation>
    </message>
    <message>
        <source>オプション(&amp;O)</source>
        <translation>&amp;Options...</translation>
    </message>
    <message>
        <source>幅を合わせる(&amp;W)</source>
        <translation>Fit the &amp;width</translation>
    </message>
    <message>
        <source>ツール(&amp;T)</source>
        <translation>&amp;Tools</translation>
    </message>
    <message>
        <source>テスト用ランダムデータ生成(&amp;C)...</source>
        <translation>Random &amp;test data...</translation>
    </message>
    <message>
        <source>最適化途中です.<byte value="xd"/>
強制終了させてから閉じてください.</source>
        <translation>An optimisation is running.
Stop it before closing.</translation>
    </message>
    <message>
        <source>ツールバー</source>
        <translation>Toolbar</translation>
    </message>
</context>
<context>
    <name>tvm::TOptionForm</name>
    <message>
        <source>オプション</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>シートのプロパティ...</source>
        <translation>Sheet properties...</translation>
    </message>
    <message>
        <source>1/２次元・部材の回転</source>
        <translation>1D/2D, part rotation</translation>
    </message>
    <message>
        <source>表示</source>
        <translation>View</translation>
    </message>
    <message>
        <source>メモの表示(&amp;M)</source>
        <translation>Show the &amp;memo</translation>
    </message>
    <message>
        <source>残材リストの表示(&amp;S)</source>
        <translation>Show the &amp;remnant list</translation>
    </message>
    <message>
        <source>カットレイアウト図ごとに歩留まりを表示する(&amp;P)</source>
        <translation>Show the yield &amp;per cutting layout</translation>
    </message>
    <message>
        <source>指定のサイズ未満を省略する</source>
        <translation>Leave out remnants smaller than</translation>
    </message>
    <message>
        <source>長さ(&amp;L): </source>
        <translation>&amp;Length: </translation>
    </message>
    <message>
        <source>面積(&amp;A): </source>
        <translation>&amp;Area: </translation>
    </message>
    <message>
        <source>汎用小数点</source>
        <translation>Decimal</translation>
    </message>
    <message>
        <source>小数点インチ</source>
        <translation>Decimal inches</translation>
    </message>
    <message>
        <source>分数インチ</source>
        <translation>Fractional inches</translation>
    </message>
    <message>
        <source>行の上下でサイズが重複しているときの文字色(&amp;O) :</source>
        <translation>Text c&amp;olour of a size repeated above or below:</translation>
    </message>
    <message>
        <source>数値に変換できない文字色(&amp;C) :</source>
        <translation>Text &amp;colour of what is not a number:</translation>
    </message>
    <message>
        <source>2Dサイズの表記法</source>
        <translation>2D size captions</translation>
    </message>
    <message>
        <source>&amp;X：</source>
        <translation>&amp;X:</translation>
    </message>
    <message>
        <source>&amp;Y：</source>
        <translation>&amp;Y:</translation>
    </message>
    <message>
        <source>助数詞</source>
        <translation>Counter words</translation>
    </message>
    <message>
        <source>&amp;1次元：</source>
        <translation>1D &amp;unit:</translation>
    </message>
    <message>
        <source>&amp;2次元：</source>
        <translation>2D u&amp;nit:</translation>
    </message>
    <message>
        <source>コメントのタイトル</source>
        <translation>Comment titles</translation>
    </message>
    <message>
        <source>コメント</source>
        <translation>Comment</translation>
    </message>
    <message>
        <source>木取り図</source>
        <translation>Cutting layouts</translation>
    </message>
    <message>
        <source>部材・資材番号の表示(&amp;N)</source>
        <translation>Show part and stock n&amp;umbers</translation>
    </message>
    <message>
        <source>2次元: 切断補助線</source>
        <translation>2D: cutting guide lines</translation>
    </message>
    <message>
        <source>複雑な図になった場合にどこから切断するかわかりやすくします.</source>
        <translation>Shows where to cut first in complex layouts.</translation>
    </message>
    <message>
        <source>表示する</source>
        <translation>Show</translation>
    </message>
    <message>
        <source>線種</source>
        <translation>Style</translation>
    </message>
    <message>
        <source>色</source>
        <translation>Colour</translation>
    </message>
    <message>
        <source>幅</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>部材の色分け</source>
        <translation>Part colours</translation>
    </message>
    <message>
        <source>なし</source>
        <translation>None</translation>
    </message>
    <message>
        <source>似た形状優先</source>
        <translation>Similar shapes first</translation>
    </message>
    <message>
        <source>大きいサイズ順</source>
        <translation>Largest first</translation>
    </message>
    <message>
        <source>小さいサイズ順</source>
        <translation>Smallest first</translation>
    </message>
    <message>
        <source>色の割当を循環させる</source>
        <translation>Reuse the colours in turn</translation>
    </message>
    <message>
        <source>部材色設定(&amp;C)...</source>
        <translation>Part &amp;colours...</translation>
    </message>
    <message>
        <source>図の部材の数量表記</source>
        <translation>Part quantities in the figures</translation>
    </message>
    <message>
        <source>図の並べ順</source>
        <translation>Order of the layouts</translation>
    </message>
    <message>
        <source>残材のサイズ</source>
        <translation>Remnant size</translation>
    </message>
    <message>
        <source>部材のサイズ</source>
        <translation>Part size</translation>
    </message>
    <message>
        <source>図ごとの枚数</source>
        <translation>Count per layout</translation>
    </message>
    <message>
        <source>資材サイズ - 板またがり優先</source>
        <translation>Stock size - parts across panels first</translation>
    </message>
    <message>
        <source>板またがり優先</source>
        <translation>Parts across panels first</translation>
    </message>
    <message>
        <source>歩留まり</source>
        <translation>Yield</translation>
    </message>
    <message>
        <source>1次元: </source>
        <translation>1D: </translation>
    </message>
    <message>
        <source>2次元: </source>
        <translation>2D: </translation>
    </message>
    <message>
        <source>部材の詰め方</source>
        <translation>Part alignment</translation>
    </message>
    <message>
        <source>左</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>右</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>左上</source>
        <translation>Upper left</translation>
    </message>
    <message>
        <source>左下</source>
        <translation>Lower left</translation>
    </message>
    <message>
        <source>右上</source>
        <translation>Upper right</translation>
    </message>
    <message>
        <source>右下</source>
        <translation>Lower right</translation>
    </message>
    <message>
        <source>トリミングの色</source>
        <translation>Trim frame</translation>
    </message>
    <message>
        <source>トリミング部分の表示(&amp;T)</source>
        <translation>Show the &amp;trims</translation>
    </message>
    <message>
        <source>タブ名候補リスト</source>
        <translation>Sheet name lists</translation>
    </message>
    <message>
        <source>昇順に並べ替え</source>
        <translation>Sort ascending</translation>
    </message>
    <message>
        <source>シート名１</source>
        <translation>Sheet name 1</translation>
    </message>
    <message>
        <source>シート名２</source>
        <translation>Sheet name 2</translation>
    </message>
    <message>
        <source>このリスト項目からのみ選択可能とする.</source>
        <translation>Names can be chosen from these lists only.</translation>
    </message>
    <message>
        <source>シートの名前を設定するときのリストを編集します.</source>
        <translation>Edits the lists offered when a sheet is named.</translation>
    </message>
    <message>
        <source>全般</source>
        <translation>General</translation>
    </message>
    <message>
        <source>適用(&amp;A)</source>
        <translation>&amp;Apply</translation>
    </message>
    <message>
        <source>毎日</source>
        <translation>Daily</translation>
    </message>
    <message>
        <source>毎週</source>
        <translation>Weekly</translation>
    </message>
    <message>
        <source>毎月</source>
        <translation>Monthly</translation>
    </message>
    <message>
        <source>3ヶ月毎</source>
        <translation>Every 3 months</translation>
    </message>
    <message>
        <source>ドライブとフォルダも表示(&amp;F)</source>
        <translation>Show the f&amp;older too</translation>
    </message>
    <message>
        <source>フォント(&amp;F)...</source>
        <translation>&amp;Font...</translation>
    </message>
    <message>
        <source>サイズの表記順は再起動後に有効となります.</source>
        <translation>The size order takes effect after a restart.</translation>
    </message>
    <message>
        <source>列の並び順をカスタマイズ可能にする.</source>
        <translation>Columns can be reordered.</translation>
    </message>
    <message>
        <source>資材/部材表のヘッダ部分をドラッグして列順を変更します.</source>
        <translation>Drag the headers of the stock and parts lists to reorder their columns.</translation>
    </message>
    <message>
        <source>列の並び順を初期値に戻す</source>
        <translation>Reset the column order</translation>
    </message>
    <message>
        <source>列の並び順を初期値にしますか.<byte value="xd"/>
元に戻すことはできません.<byte value="xd"/>
再起動後に有効となります.</source>
        <translation>Reset the column order?
This cannot be undone.
It takes effect after a restart.</translation>
    </message>
    <message>
        <source>設定内容をエクスポート...</source>
        <translation>Export settings...</translation>
    </message>
    <message>
        <source>アプリの設定内容をファイルにバックアップします.</source>
        <translation>Backs the program&apos;s settings up to a file.</translation>
    </message>
    <message>
        <source>Lumen Tascade設定ファイル(*.tvmini)</source>
        <translation>Lumen Tascade settings files (*.tvmini)</translation>
    </message>
    <message>
        <source>設定ファイルをエクスポート</source>
        <translation>Export settings file</translation>
    </message>
    <message>
        <source>設定内容をインポート...</source>
        <translation>Import settings...</translation>
    </message>
    <message>
        <source>設定ファイルをインポート</source>
        <translation>Import settings file</translation>
    </message>
    <message>
        <source>この変更は再起動後に有効となります.</source>
        <translation>This change takes effect after a restart.</translation>
    </message>
    <message>
        <source>DXFファイル エクスポート</source>
        <translation>DXF export</translation>
    </message>
    <message>
        <source>図に端材も出力する</source>
        <translation>Write the remnants too</translation>
    </message>
    <message>
        <source>Bomなし UTF-8</source>
        <translation>UTF-8 without BOM</translation>
    </message>
    <message>
        <source>Bom付き UTF-8</source>
        <translation>UTF-8 with BOM</translation>
    </message>
    <message>
        <source>Shift_JIS, ANSI</source>
        <translation>Shift_JIS, ANSI</translation>
    </message>
    <message>
        <source>テキストサイズ(mm): </source>
        <translation>Text size (mm): </translation>
    </message>
    <message>
        <source>文字コード: </source>
        <translation>Encoding: </translation>
    </message>
    <message>
        <source>テーマ(&amp;T):</source>
        <translation>&amp;Theme:</translation>
    </message>
    <message>
        <source>最新バージョンのチェック(&amp;V): </source>
        <translation>Check for a newer &amp;version: </translation>
    </message>
    <message>
        <source>ファイル履歴の数: </source>
        <translation>Recent files: </translation>
    </message>
    <message>
        <source>2Dサイズの表記順(部材・資材サイズのXY順):</source>
        <translation>2D size order (X and Y of parts and stock):</translation>
    </message>
    <message>
        <source>「最大切断可能長」で図を分割する</source>
        <translation>Split layouts at the longest cut</translation>
    </message>
    <message>
        <source>試作アルゴリズム</source>
        <translation>Experimental algorithm</translation>
    </message>
    <message>
        <source>計算後の再配置をしない</source>
        <translation>No rearrangement after the calculation</translation>
    </message>
    <message>
        <source>鋸幅とトリミングを含む歩留まり(&amp;T)</source>
        <translation>Yield including kerf and &amp;trims</translation>
    </message>
    <message>
        <source>切断回転数の表示(2次元)</source>
        <translation>Show cutting process numbers (2D)</translation>
    </message>
    <message>
        <source>アプリの再起動後に有効となります.</source>
        <translation>Takes effect after the program is restarted.</translation>
    </message>
    <message>
        <source>デバッグ</source>
        <translation>Debug</translation>
    </message>
    <message>
        <source>デバック2</source>
        <translation>Debug 2</translation>
    </message>
    <message>
        <source>表示しない(&amp;N)</source>
        <translation>&amp;None</translation>
    </message>
    <message>
        <source>全体の数量(&amp;O)</source>
        <translation>&amp;Overall quantity</translation>
    </message>
    <message>
        <source>図中の数量(&amp;F)</source>
        <translation>Quantity in the &amp;figure</translation>
    </message>
</context>
<context>
    <name>tvm::TPrintCommands</name>
    <message>
        <source>ページ設定(&amp;U)...</source>
        <translation>Page set&amp;up...</translation>
    </message>
    <message>
        <source>ページ設定</source>
        <translation>Page setup</translation>
    </message>
    <message>
        <source>印刷プレビュー(&amp;V)...</source>
        <translation>Print pre&amp;view...</translation>
    </message>
    <message>
        <source>印刷(&amp;P)...</source>
        <translation>&amp;Print...</translation>
    </message>
    <message>
        <source>印刷</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>印刷中...</source>
        <translation>Printing...</translation>
    </message>
    <message>
        <source>印刷でエラーが発生しました.</source>
        <translation>An error occurred while printing.</translation>
    </message>
</context>
<context>
    <name>tvm::TPrintDialog</name>
    <message>
        <source>印刷</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>プリンタ名(&amp;N):</source>
        <translation>Printer &amp;name:</translation>
    </message>
    <message>
        <source>参照(&amp;B)...</source>
        <translation>&amp;Browse...</translation>
    </message>
    <message>
        <source>出力ファイル(&amp;F):</source>
        <translation>Output &amp;file:</translation>
    </message>
    <message>
        <source>部数(&amp;C):</source>
        <translation>&amp;Copies:</translation>
    </message>
    <message>
        <source>印刷範囲</source>
        <translation>Print range</translation>
    </message>
    <message>
        <source>すべて(&amp;A)</source>
        <translation>&amp;All</translation>
    </message>
    <message>
        <source>ページ指定(&amp;G)</source>
        <translation>Pa&amp;ges</translation>
    </message>
    <message>
        <source>から</source>
        <translation>to</translation>
    </message>
    <message>
        <source>出力ファイル</source>
        <translation>Output file</translation>
    </message>
    <message>
        <source>PDF (*.pdf)</source>
        <translation>PDF (*.pdf)</translation>
    </message>
</context>
<context>
    <name>tvm::TPrintPreViewForm</name>
    <message>
        <source>印刷プレビュー</source>
        <translation>Print preview</translation>
    </message>
    <message>
        <source>印刷</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>ﾍﾟｰｼﾞ設定</source>
        <translation>Page setup</translation>
    </message>
    <message>
        <source>先頭</source>
        <translation>First</translation>
    </message>
    <message>
        <source>前</source>
        <translation>Previous</translation>
    </message>
    <message>
        <source>次</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>最終</source>
        <translation>Last</translation>
    </message>
    <message>
        <source>縮小</source>
        <translation>Zoom out</translation>
    </message>
    <message>
        <source>拡大</source>
        <translation>Zoom in</translation>
    </message>
    <message>
        <source>全体</source>
        <translation>Whole page</translation>
    </message>
    <message>
        <source>幅</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>%1 %2 / %3 Page</source>
        <translation>%1 - page %2 of %3</translation>
    </message>
</context>
<context>
    <name>tvm::TPrintSetUpForm</name>
    <message>
        <source>ページ設定</source>
        <translation>Page setup</translation>
    </message>
    <message>
        <source>単位(&amp;I)</source>
        <translation>Un&amp;it</translation>
    </message>
    <message>
        <source>余白(&amp;M)</source>
        <translation>&amp;Margins</translation>
    </message>
    <message>
        <source>上</source>
        <translation>Top</translation>
    </message>
    <message>
        <source>下</source>
        <translation>Bottom</translation>
    </message>
    <message>
        <source>左</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>右</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>段組み(&amp;C)</source>
        <translation>&amp;Columns</translation>
    </message>
    <message>
        <source>組数</source>
        <translation>Number</translation>
    </message>
    <message>
        <source>間隔</source>
        <translation>Spacing</translation>
    </message>
    <message>
        <source>ヘッダー・フッター(&amp;H)</source>
        <translation>H&amp;eader and footer</translation>
    </message>
    <message>
        <source>ファイル名=&amp;f フォルダ付きのファイル名=&amp;F
今日の日付=&amp;d 現在の時刻=&amp;t
ページ番号=&amp;p ページ総数=&amp;P
シート名1=&amp;sn1 シート名2=&amp;sn2
シート毎のページ番号=&amp;sp シート毎のページ総数=&amp;sP</source>
        <translation>File name=&amp;f  File name with folder=&amp;F
Today&apos;s date=&amp;d  Time=&amp;t
Page=&amp;p  Pages=&amp;P
Sheet name 1=&amp;sn1  Sheet name 2=&amp;sn2
Page of the sheet=&amp;sp  Pages of the sheet=&amp;sP</translation>
    </message>
    <message>
        <source>単価の書式:</source>
        <translation>Price format:</translation>
    </message>
    <message>
        <source>対角寸法の書式:</source>
        <translation>Diagonal format:</translation>
    </message>
    <message>
        <source>図と図の間隔:</source>
        <translation>Space between layouts:</translation>
    </message>
    <message>
        <source>フォント(&amp;F)...</source>
        <translation>&amp;Font...</translation>
    </message>
    <message>
        <source>プリンタ/用紙設定(&amp;P)...</source>
        <translation>&amp;Printer and paper...</translation>
    </message>
    <message>
        <source>設定1</source>
        <translation>Settings 1</translation>
    </message>
    <message>
        <source>図の縮尺を同一にする(&amp;U)</source>
        <translation>&amp;Use one scale for all layouts</translation>
    </message>
    <message>
        <source>資材一覧の印刷</source>
        <translation>Print the stock list</translation>
    </message>
    <message>
        <source>部材一覧の印刷(&amp;A)</source>
        <translation>Print the p&amp;arts list</translation>
    </message>
    <message>
        <source>メモの印刷(&amp;N)</source>
        <translation>Print the &amp;memo</translation>
    </message>
    <message>
        <source>歩留まりで割った単価</source>
        <translation>Price divided by the yield</translation>
    </message>
    <message>
        <source>チェックアリは残材部分の価値をゼロとした歩留まり</source>
        <translation>When checked, the yield counts remnants as worthless</translation>
    </message>
    <message>
        <source>部材/資材リストのソート(&amp;B)</source>
        <translation>&amp;Sort the parts and stock lists</translation>
    </message>
    <message>
        <source>サイズの降順でソートします</source>
        <translation>Sorts by size, largest first</translation>
    </message>
    <message>
        <source>コメント欄を折り返す(&amp;W)</source>
        <translation>&amp;Wrap the comments</translation>
    </message>
    <message>
        <source>残材のサイズを印刷する(&amp;R)</source>
        <translation>Print the &amp;remnant sizes</translation>
    </message>
    <message>
        <source>部材一覧で改カラムを入れる(&amp;I)</source>
        <translation>&amp;New column for each parts list</translation>
    </message>
    <message>
        <source>表示しない</source>
        <translation>None</translation>
    </message>
    <message>
        <source>文字が省略されている部材のみ</source>
        <translation>Only parts whose labels are cut short</translation>
    </message>
    <message>
        <source>すべて表示・図あり</source>
        <translation>All, with the figures</translation>
    </message>
    <message>
        <source>すべて表示・図なし</source>
        <translation>All, without the figures</translation>
    </message>
    <message>
        <source>すべて表示</source>
        <translation>All</translation>
    </message>
    <message>
        <source>1D-図ごとの部材リスト:</source>
        <translation>1D parts list per layout:</translation>
    </message>
    <message>
        <source>2D-図ごとの部材リスト:</source>
        <translation>2D parts list per layout:</translation>
    </message>
    <message>
        <source>設定2</source>
        <translation>Settings 2</translation>
    </message>
    <message>
        <source>列の順番と印刷する項目</source>
        <translation>Column order and printed columns</translation>
    </message>
    <message>
        <source>▲ 上へ</source>
        <translation>▲ Up</translation>
    </message>
    <message>
        <source>▼ 下へ</source>
        <translation>▼ Down</translation>
    </message>
    <message>
        <source>初期値へ</source>
        <translation>Defaults</translation>
    </message>
    <message>
        <source>印刷対象シート</source>
        <translation>Sheets to print</translation>
    </message>
    <message>
        <source>すべて選択</source>
        <translation>Select all</translation>
    </message>
    <message>
        <source>選択の切り替え</source>
        <translation>Invert the selection</translation>
    </message>
    <message>
        <source>印刷対象と列順</source>
        <translation>Sheets and columns</translation>
    </message>
    <message>
        <source>図ごとの部材リスト左上に図の数量を再掲載する</source>
        <translation>Repeat the layout count at the top left of each parts list</translation>
    </message>
    <message>
        <source>プリンタを選択してください.</source>
        <translation>Please choose a printer.</translation>
    </message>
    <message>
        <source>少なくとも1つは印刷するシートをチェックしてください.</source>
        <translation>Please check at least one sheet to print.</translation>
    </message>
</context>
<context>
    <name>tvm::TPrinterSetupDialog</name>
    <message>
        <source>プリンタの設定</source>
        <translation>Printer setup</translation>
    </message>
    <message>
        <source>プリンタ名(&amp;N):</source>
        <translation>Printer &amp;name:</translation>
    </message>
    <message>
        <source>用紙サイズ(&amp;Z):</source>
        <translation>Paper si&amp;ze:</translation>
    </message>
    <message>
        <source>部数(&amp;C):</source>
        <translation>&amp;Copies:</translation>
    </message>
    <message>
        <source>印刷の向き</source>
        <translation>Orientation</translation>
    </message>
    <message>
        <source>縦(&amp;O)</source>
        <translation>P&amp;ortrait</translation>
    </message>
    <message>
        <source>横(&amp;A)</source>
        <translation>L&amp;andscape</translation>
    </message>
</context>
<context>
    <name>tvm::TReplaceForm</name>
    <message>
        <source>コメントの置換</source>
        <translation>Replace in comments</translation>
    </message>
    <message>
        <source>検索する文字列(&amp;N): </source>
        <translation>Fi&amp;nd what: </translation>
    </message>
    <message>
        <source>置換後の文字列(&amp;P): </source>
        <translation>Re&amp;place with: </translation>
    </message>
    <message>
        <source>正規表現ではグループを $1、$2 ... で参照します</source>
        <translation>In a regular expression, $1, $2 ... refer to the groups</translation>
    </message>
    <message>
        <source>大文字と小文字を区別する(&amp;C)</source>
        <translation>Match &amp;case</translation>
    </message>
    <message>
        <source>正規表現(&amp;E)</source>
        <translation>Regular &amp;expression</translation>
    </message>
    <message>
        <source>次を検索(&amp;F)</source>
        <translation>&amp;Find next</translation>
    </message>
    <message>
        <source>置換して次に(&amp;R)</source>
        <translation>&amp;Replace and find next</translation>
    </message>
    <message>
        <source>すべて置換(&amp;A)</source>
        <translation>Replace &amp;all</translation>
    </message>
    <message>
        <source>複数セルを選択している場合は選択しているコメント部分のみが置換対象となります.</source>
        <translation>With several cells selected, only the selected comments are replaced.</translation>
    </message>
</context>
<context>
    <name>tvm::TResultExportActions</name>
    <message>
        <source>図をファイルに保存(&amp;S)...</source>
        <translation>&amp;Save picture to file...</translation>
    </message>
    <message>
        <source>図をクリップボードへコピー(&amp;E)...</source>
        <translation>&amp;Copy picture to clipboard...</translation>
    </message>
    <message>
        <source>画像ファイル(&amp;E)...</source>
        <translation>Picture fil&amp;es...</translation>
    </message>
    <message>
        <source>図を画像ファイルへエクスポート(&amp;E)...</source>
        <translation>Export &amp;pictures to files...</translation>
    </message>
    <message>
        <source>探索済み部材リスト(&amp;Q)...</source>
        <translation>Pla&amp;ced parts list...</translation>
    </message>
    <message>
        <source>探索済み原板リスト(&amp;T)...</source>
        <translation>Used s&amp;tock list...</translation>
    </message>
    <message>
        <source>端材リスト(&amp;U)...</source>
        <translation>Rem&amp;nants list...</translation>
    </message>
    <message>
        <source>結果のテキストを保存(&amp;L)...</source>
        <translation>Save the result te&amp;xt...</translation>
    </message>
    <message>
        <source>図の保存</source>
        <translation>Save picture</translation>
    </message>
    <message>
        <source>%1 枚の図を保存できませんでした。</source>
        <translation>%1 pictures could not be saved.</translation>
    </message>
    <message>
        <source>探索済み部材リストの保存</source>
        <translation>Save placed parts list</translation>
    </message>
    <message>
        <source>探索済み資材リストの保存</source>
        <translation>Save used stock list</translation>
    </message>
    <message>
        <source>「%1」リストをCSVファイルにエクスポート</source>
        <translation>Export the &quot;%1&quot; list to a CSV file</translation>
    </message>
    <message>
        <source>残材</source>
        <translation>Remnants</translation>
    </message>
    <message>
        <source>結果のテキストを保存</source>
        <translation>Save result text</translation>
    </message>
</context>
<context>
    <name>tvm::TResultPane</name>
    <message>
        <source>工程数優先</source>
        <translation>Fewest processes</translation>
    </message>
    <message>
        <source>残材長さ優先</source>
        <translation>Longest remnants</translation>
    </message>
    <message>
        <source>コピー(&amp;C)</source>
        <translation>&amp;Copy</translation>
    </message>
</context>
<context>
    <name>tvm::TSetPartsColorForm</name>
    <message>
        <source>部材の色分けリスト</source>
        <translation>Part colour list</translation>
    </message>
    <message>
        <source>背景色：</source>
        <translation>Background:</translation>
    </message>
    <message>
        <source>模様：</source>
        <translation>Pattern:</translation>
    </message>
    <message>
        <source>模様色：</source>
        <translation>Pattern colour:</translation>
    </message>
    <message>
        <source>文字色：</source>
        <translation>Text colour:</translation>
    </message>
    <message>
        <source>枠色：</source>
        <translation>Outline colour:</translation>
    </message>
    <message>
        <source>プレビュー：</source>
        <translation>Preview:</translation>
    </message>
    <message>
        <source>追加(&amp;A)</source>
        <translation>&amp;Add</translation>
    </message>
    <message>
        <source>変更(&amp;M)</source>
        <translation>&amp;Modify</translation>
    </message>
    <message>
        <source>削除(&amp;D)</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>上移動(&amp;U)</source>
        <translation>Move &amp;up</translation>
    </message>
    <message>
        <source>下移動(&amp;D)</source>
        <translation>Move dow&amp;n</translation>
    </message>
    <message>
        <source>開く...(&amp;O)</source>
        <translation>&amp;Open...</translation>
    </message>
    <message>
        <source>保存...(&amp;S)</source>
        <translation>&amp;Save...</translation>
    </message>
    <message>
        <source>初期値へ(&amp;L)</source>
        <translation>&amp;Load default</translation>
    </message>
    <message>
        <source>初期値にする部材色リスト ファイルを指定:</source>
        <translation>Part colour list file to use as the default:</translation>
    </message>
    <message>
        <source>部材色リストファイルを開く</source>
        <translation>Open a part colour list file</translation>
    </message>
    <message>
        <source>ファイルを開けません: %1</source>
        <translation>The file cannot be opened: %1</translation>
    </message>
    <message>
        <source>部材色リストファイルの保存</source>
        <translation>Save the part colour list file</translation>
    </message>
    <message>
        <source>ファイルに保存できません: %1</source>
        <translation>The file cannot be saved: %1</translation>
    </message>
</context>
<context>
    <name>tvm::TSheetCommands</name>
    <message>
        <source>シートを追加(&amp;A)...</source>
        <translation>&amp;Add sheet...</translation>
    </message>
    <message>
        <source>シート(原板の種類)を追加</source>
        <translation>Add a sheet (a kind of stock)</translation>
    </message>
    <message>
        <source>シートの削除(&amp;D)...</source>
        <translation>&amp;Delete sheet...</translation>
    </message>
    <message>
        <source>シート(原板の種類)を削除</source>
        <translation>Delete the sheet (a kind of stock)</translation>
    </message>
    <message>
        <source>シートのプロパティ(&amp;P)...</source>
        <translation>Sheet &amp;properties...</translation>
    </message>
    <message>
        <source>シート(原板の種類)のプロパティを変更</source>
        <translation>Change the properties of the sheet (a kind of stock)</translation>
    </message>
    <message>
        <source>右のシートへ移動(&amp;R)</source>
        <translation>Move to the &amp;right</translation>
    </message>
    <message>
        <source>左のシートへ移動(&amp;L)</source>
        <translation>Move to the &amp;left</translation>
    </message>
    <message>
        <source>XMLファイルに保存(&amp;E)...</source>
        <translation>Save as XML fil&amp;e...</translation>
    </message>
    <message>
        <source>シートをXMLファイルに保存</source>
        <translation>Save the sheet as an XML file</translation>
    </message>
    <message>
        <source>XMLファイルから挿入(&amp;I)...</source>
        <translation>&amp;Insert from a file...</translation>
    </message>
    <message>
        <source>ファイルからシートを挿入</source>
        <translation>Insert sheets from a file</translation>
    </message>
    <message>
        <source>Sheet</source>
        <translation>Sheet</translation>
    </message>
    <message>
        <source>挿入できるのはプロジェクト(*.tvmx)とシートのXMLファイル(*.xml)だけです: %1</source>
        <translation>Only projects (*.tvmx) and sheet XML files (*.xml) can be inserted: %1</translation>
    </message>
    <message>
        <source>Lumen Tascade ファイル (*.tvmx *.xml)</source>
        <translation>Lumen Tascade files (*.tvmx *.xml)</translation>
    </message>
    <message>
        <source>Lumen Tascade ファイル (*.tvmx)</source>
        <translation>Lumen Tascade files (*.tvmx)</translation>
    </message>
</context>
<context>
    <name>tvm::TSheetPropertyForm</name>
    <message>
        <source>1・2次元共通</source>
        <translation>1D and 2D</translation>
    </message>
    <message>
        <source>1次元</source>
        <translation>1D</translation>
    </message>
    <message>
        <source>2次元</source>
        <translation>2D</translation>
    </message>
    <message>
        <source>最適化問題</source>
        <translation>Problem</translation>
    </message>
    <message>
        <source>部材・資材表に入力があると変更できません. シートの追加と削除で対応します.</source>
        <translation>Cannot be changed while the parts or stock lists hold rows; add or delete a sheet instead.</translation>
    </message>
    <message>
        <source>&amp;1次元</source>
        <translation>&amp;1D</translation>
    </message>
    <message>
        <source>&amp;2次元</source>
        <translation>&amp;2D</translation>
    </message>
    <message>
        <source>汎用小数点</source>
        <translation>Decimal</translation>
    </message>
    <message>
        <source>フィートと小数点インチ</source>
        <translation>Feet and decimal inches</translation>
    </message>
    <message>
        <source>分数インチ</source>
        <translation>Fractional inches</translation>
    </message>
    <message>
        <source>フィートと分数インチ</source>
        <translation>Feet and fractional inches</translation>
    </message>
    <message>
        <source>長さの形式(&amp;F)</source>
        <translation>Length &amp;format</translation>
    </message>
    <message>
        <source>精度(&amp;P)</source>
        <translation>&amp;Precision</translation>
    </message>
    <message>
        <source>小数を入力するには[精度]を変更します</source>
        <translation>Change &quot;Precision&quot; to enter decimals</translation>
    </message>
    <message>
        <source>アサリ寸法(&amp;K)</source>
        <translation>&amp;Kerf</translation>
    </message>
    <message>
        <source>シートごとの最適化探索数</source>
        <translation>Search effort per sheet</translation>
    </message>
    <message>
        <source>探索レベル(&amp;L)</source>
        <translation>Search &amp;level</translation>
    </message>
    <message>
        <source>歩留まりを最大化</source>
        <translation>Maximise the yield</translation>
    </message>
    <message>
        <source>資材コストの最小化</source>
        <translation>Minimise the stock cost</translation>
    </message>
    <message>
        <source>通常は「歩留まりを最適化」を選択</source>
        <translation>Usually choose &quot;Maximise the yield&quot;</translation>
    </message>
    <message>
        <source>同一サイズの部材を統合する(&amp;I)</source>
        <translation>&amp;Merge parts of the same size</translation>
    </message>
    <message>
        <source>[0~99]</source>
        <translation>[0-99]</translation>
    </message>
    <message>
        <source>小さい方の資材を使用する優先度(&amp;S): </source>
        <translation>Priority of &amp;smaller stock: </translation>
    </message>
    <message>
        <source>コメントの列数(&amp;D): </source>
        <translation>Comment col&amp;umns: </translation>
    </message>
    <message>
        <source>タブの名前と色</source>
        <translation>Tab name and colour</translation>
    </message>
    <message>
        <source>シート名１:</source>
        <translation>Sheet name 1:</translation>
    </message>
    <message>
        <source>シート名２:</source>
        <translation>Sheet name 2:</translation>
    </message>
    <message>
        <source>色(&amp;C)</source>
        <translation>&amp;Colour</translation>
    </message>
    <message>
        <source>片側端加工あり</source>
        <translation>Processed end on one side</translation>
    </message>
    <message>
        <source>オス</source>
        <translation>Male</translation>
    </message>
    <message>
        <source>加工無しの材から加工した場合に短くなる場合は負の値を入力</source>
        <translation>Enter a negative value when processing an unprocessed bar makes it shorter</translation>
    </message>
    <message>
        <source>「原板コストの最小化」設定を使うときは必須</source>
        <translation>Needed with &quot;Minimise the stock cost&quot;</translation>
    </message>
    <message>
        <source>加工部分の長さ：</source>
        <translation>Length of the processed part:</translation>
    </message>
    <message>
        <source>後から加工することで変化する長さ：</source>
        <translation>Length change from later processing:</translation>
    </message>
    <message>
        <source>後から部材を加工するコスト：</source>
        <translation>Cost of processing a part later:</translation>
    </message>
    <message>
        <source>トリミング</source>
        <translation>Trims</translation>
    </message>
    <message>
        <source>資材の端で部材を配置しない範囲を指定</source>
        <translation>The margin at the stock&apos;s edges where no part is placed</translation>
    </message>
    <message>
        <source>左(&amp;L): </source>
        <translation>&amp;Left: </translation>
    </message>
    <message>
        <source>右(&amp;R): </source>
        <translation>R&amp;ight: </translation>
    </message>
    <message>
        <source>部材の回転</source>
        <translation>Part rotation</translation>
    </message>
    <message>
        <source>すべて可(&amp;R)</source>
        <translation>All may &amp;rotate</translation>
    </message>
    <message>
        <source>すべて不可(&amp;N)</source>
        <translation>&amp;None may rotate</translation>
    </message>
    <message>
        <source>個別に設定(&amp;I)</source>
        <translation>&amp;Per part</translation>
    </message>
    <message>
        <source>端材の残し方</source>
        <translation>Remnants</translation>
    </message>
    <message>
        <source>面積優先(&amp;A)</source>
        <translation>Largest &amp;area</translation>
    </message>
    <message>
        <source>横方向優先(&amp;H)</source>
        <translation>Hori&amp;zontal first</translation>
    </message>
    <message>
        <source>縦方向優先(&amp;V)</source>
        <translation>&amp;Vertical first</translation>
    </message>
    <message>
        <source>高速モード</source>
        <translation>Fast</translation>
    </message>
    <message>
        <source>高精細モード</source>
        <translation>Thorough</translation>
    </message>
    <message>
        <source>カットレイアウト図ひとつあたりの最適化探索数</source>
        <translation>Search effort per cutting layout</translation>
    </message>
    <message>
        <source>最大切断可能長(&amp;T): </source>
        <translation>Longest &amp;cut: </translation>
    </message>
    <message>
        <source>複数候補列挙: 探索レベル1以上(&amp;M)</source>
        <translation>List &amp;multiple candidates (search level 1 or more)</translation>
    </message>
    <message>
        <source>このオプションの利用には探索時間がかかります.</source>
        <translation>This option takes more search time.</translation>
    </message>
    <message>
        <source>板またがり減少探索(&amp;R)</source>
        <translation>Re&amp;duce parts across panels</translation>
    </message>
    <message>
        <source>同じ部材をできるだけ連続した図に配置します.</source>
        <translation>Places the same parts in consecutive layouts where it can.</translation>
    </message>
    <message>
        <source>歩留まりの低下を許容するパーセントポイント(&amp;Y)</source>
        <translation>Percentage points of &amp;yield that may be given up</translation>
    </message>
    <message>
        <source>原板の端で部材を配置しない範囲を指定</source>
        <translation>The margin at the panel&apos;s edges where no part is placed</translation>
    </message>
    <message>
        <source>上(T): </source>
        <translation>&amp;Top: </translation>
    </message>
    <message>
        <source>下(&amp;B): </source>
        <translation>&amp;Bottom: </translation>
    </message>
    <message>
        <source>すべてのシートに適用(&amp;A)</source>
        <translation>Apply to &amp;all sheets</translation>
    </message>
</context>
</TS>
