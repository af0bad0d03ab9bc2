{ tdbf-tabla: a dBase table as Free Pascal's TDbf reads it, and SOLUC as a program
  built on TDbf writes it. The tests hold our tables and our reader to a dBase
  library we did not write.

    tdbf-tabla listar FICHERO.DBF
      Prints the table in the layout of "transtesmora tabla": a line with the file
      name and the live rows, a line with every field (name, type, length and
      decimals as the file declares them), the field names, then one line per live
      row, columns separated by tabs, text converted from Windows-1252 to UTF-8.
      Every value is the one TDbf gives, written the way our reader writes it:
      numbers in their shortest exact form, logicals as T or F, dates as YYYYMMDD,
      an empty field (NULL for TDbf) as nothing.

    tdbf-tabla soluc NIVEL FILAS.TXT DESTINO.DBF
      Writes SOLUC at table level NIVEL (3: dBase III, 7: level 7) with TDbf's own
      choices of physical types (DIA and HORA are integers: N in dBase III, I in
      level 7) and its default language driver. FILAS.TXT holds one lesson a line:
      PROF, DIA, HORA, MARCO, ASIG, TAREA, CODGRUPO, AULA, CCONCIERTO separated by
      tabs, in Windows-1252; an empty DIA or HORA is left NULL.

  Exit status 0 on success, 1 on any error (message on standard error). }
program tdbf_table;

{$mode objfpc}{$H+}

uses
  Classes, SysUtils, DB, Dbf, Dbf_Fields;

type
  { Text is passed through as stored: the comparison is of bytes, not of what a
    code-page guess would make of them. }
  TBytesAsStored = class
    function Translate(Table: TDbf; Src, Dest: PChar; ToOem: Boolean): Integer;
  end;

function TBytesAsStored.Translate(Table: TDbf; Src, Dest: PChar; ToOem: Boolean): Integer;
begin
  Result := StrLen(Src);
  if Dest <> Src then
    Move(Src^, Dest^, Result + 1);
end;

var
  AsStored: TBytesAsStored;
  Output: THandleStream;

procedure Emit(const Text: RawByteString);
begin
  if Length(Text) > 0 then
    Output.WriteBuffer(Text[1], Length(Text));
end;

{ Unicode code points of bytes $80 to $9F; the five undefined ones stand for
  themselves, as our own conversion has them. }
const
  HighCodePoints: array[$80..$9F] of Word = (
    $20AC, $0081, $201A, $0192, $201E, $2026, $2020, $2021, $02C6, $2030, $0160,
    $2039, $0152, $008D, $017D, $008F, $0090, $2018, $2019, $201C, $201D, $2022,
    $2013, $2014, $02DC, $2122, $0161, $203A, $0153, $009D, $017E, $0178);

function Utf8OfWindows1252(const Text: RawByteString): RawByteString;
var
  I: Integer;
  B: Byte;
  Cp: Word;
begin
  Result := '';
  for I := 1 to Length(Text) do
  begin
    B := Ord(Text[I]);
    if B < $80 then
    begin
      Result := Result + Chr(B);
      Continue;
    end;
    if B <= $9F then
      Cp := HighCodePoints[B]
    else
      Cp := B;
    if Cp < $800 then
      Result := Result + Chr($C0 or (Cp shr 6)) + Chr($80 or (Cp and $3F))
    else
      Result := Result + Chr($E0 or (Cp shr 12)) + Chr($80 or ((Cp shr 6) and $3F)) +
        Chr($80 or (Cp and $3F));
  end;
end;

{ Tabs and line breaks inside a value would break the columns, as in our listing. }
function Flattened(const Text: RawByteString): RawByteString;
var
  I: Integer;
begin
  Result := Text;
  for I := 1 to Length(Result) do
    if Result[I] in [#9, #10, #13] then
      Result[I] := ' ';
end;

{ The fewest decimals that read back as the same double: the form in which our
  reader writes a number, whatever TDbf's own float formatting would be. }
function ShortestText(X: Double): RawByteString;
var
  Decimals: Integer;
  Text: ShortString;
  Back: Double;
  Code: Word;
begin
  if X = 0 then
    Exit('0');
  for Decimals := 0 to 30 do
  begin
    Str(X: 0: Decimals, Text);
    Val(Text, Back, Code);
    if (Code = 0) and (Back = X) then
      Exit(Text);
  end;
  Str(X, Text);
  Result := Trim(Text);
end;

function ValueText(Field: TField): RawByteString;
begin
  if Field.IsNull then
    Exit('');
  case Field.DataType of
    ftSmallint, ftInteger, ftWord, ftLargeint, ftAutoInc:
      Result := IntToStr(Field.AsLargeInt);
    ftFloat, ftCurrency, ftBCD:
      Result := ShortestText(Field.AsFloat);
    ftBoolean:
      if Field.AsBoolean then Result := 'T' else Result := 'F';
    ftDate:
      Result := FormatDateTime('yyyymmdd', Field.AsDateTime);
  else
    Result := Field.AsString;
  end;
end;

function Described(Def: TDbfFieldDef): RawByteString;
begin
  Result := Def.FieldName + ' ' + Def.NativeFieldType + '(' + IntToStr(Def.Size);
  if Def.Precision <> 0 then
    Result := Result + ',' + IntToStr(Def.Precision);
  Result := Result + ')';
end;

function OpenTable(const FileName: string): TDbf;
begin
  Result := TDbf.Create(nil);
  Result.FilePathFull := ExtractFilePath(ExpandFileName(FileName));
  Result.TableName := ExtractFileName(FileName);
  Result.OnTranslate := @AsStored.Translate;
end;

procedure List(const FileName: string);
var
  Table: TDbf;
  Rows, Line: RawByteString;
  Count, I: Integer;
begin
  Table := OpenTable(FileName);
  try
    Table.ReadOnly := True;
    Table.Exclusive := False;
    Table.Open;
    Rows := '';
    Count := 0;
    Table.First;
    while not Table.EOF do
    begin
      Line := '';
      for I := 0 to Table.DbfFieldDefs.Count - 1 do
      begin
        if I > 0 then
          Line := Line + #9;
        Line := Line + Flattened(Utf8OfWindows1252(
          ValueText(Table.FieldByName(Table.DbfFieldDefs.Items[I].FieldName))));
      end;
      Rows := Rows + Line + #10;
      Inc(Count);
      Table.Next;
    end;
    Line := '# ' + ExtractFileName(FileName) + ': ' + IntToStr(Count) + ' filas' + #10 +
      '# campos:';
    for I := 0 to Table.DbfFieldDefs.Count - 1 do
      Line := Line + ' ' + Described(Table.DbfFieldDefs.Items[I]);
    Emit(Line + #10);
    Line := '';
    for I := 0 to Table.DbfFieldDefs.Count - 1 do
    begin
      if I > 0 then
        Line := Line + #9;
      Line := Line + Table.DbfFieldDefs.Items[I].FieldName;
    end;
    Emit(Line + #10);
    Emit(Rows);
    Table.Close;
  finally
    Table.Free;
  end;
end;

procedure SetInteger(Field: TField; const Text: string);
begin
  if Text <> '' then
    Field.AsInteger := StrToInt(Text);
end;

{ The file's bytes as they are: no code-page or quote handling on the way in. }
function FileBytes(const FileName: string): RawByteString;
var
  Stream: TFileStream;
begin
  Stream := TFileStream.Create(FileName, fmOpenRead or fmShareDenyNone);
  try
    SetLength(Result, Stream.Size);
    if Length(Result) > 0 then
      Stream.ReadBuffer(Result[1], Length(Result));
  finally
    Stream.Free;
  end;
end;

procedure Split(const Text: RawByteString; Separator: Char; Parts: TStrings);
var
  Start, I: Integer;
begin
  Parts.Clear;
  Start := 1;
  for I := 1 to Length(Text) + 1 do
    if (I > Length(Text)) or (Text[I] = Separator) then
    begin
      Parts.Add(Copy(Text, Start, I - Start));
      Start := I + 1;
    end;
end;

procedure WriteSoluc(Level: Integer; const RowsFile, FileName: string);
const
  TextFields: array[0..6] of string =
    ('PROF', 'MARCO', 'ASIG', 'TAREA', 'CODGRUPO', 'AULA', 'CCONCIERTO');
  TextColumns: array[0..6] of Integer = (0, 3, 4, 5, 6, 7, 8);
var
  Table: TDbf;
  Lines, Parts: TStringList;
  I, K: Integer;
begin
  if not (Level in [3, 7]) then
    raise Exception.Create('nivel de tabla no admitido: ' + IntToStr(Level));
  Lines := TStringList.Create;
  Parts := TStringList.Create;
  Table := OpenTable(FileName);
  try
    Split(FileBytes(RowsFile), #10, Lines);
    if (Lines.Count > 0) and (Lines[Lines.Count - 1] = '') then
      Lines.Delete(Lines.Count - 1);
    Table.TableLevel := Level;
    Table.FieldDefs.Add('PROF', ftString, 10);
    Table.FieldDefs.Add('DIA', ftInteger);
    Table.FieldDefs.Add('HORA', ftInteger);
    Table.FieldDefs.Add('MARCO', ftString, 1);
    Table.FieldDefs.Add('ASIG', ftString, 10);
    Table.FieldDefs.Add('TAREA', ftString, 10);
    Table.FieldDefs.Add('CODGRUPO', ftString, 10);
    Table.FieldDefs.Add('AULA', ftString, 10);
    Table.FieldDefs.Add('CCONCIERTO', ftString, 20);
    Table.CreateTable;
    Table.Exclusive := True;
    Table.Open;
    for I := 0 to Lines.Count - 1 do
    begin
      Split(Lines[I], #9, Parts);
      if Parts.Count <> 9 then
        raise Exception.Create('la línea ' + IntToStr(I + 1) + ' no tiene 9 columnas');
      Table.Append;
      for K := 0 to High(TextFields) do
        if Parts[TextColumns[K]] <> '' then
          Table.FieldByName(TextFields[K]).AsString := Parts[TextColumns[K]];
      SetInteger(Table.FieldByName('DIA'), Parts[1]);
      SetInteger(Table.FieldByName('HORA'), Parts[2]);
      Table.Post;
    end;
    Table.Close;
  finally
    Table.Free;
    Parts.Free;
    Lines.Free;
  end;
end;

begin
  AsStored := TBytesAsStored.Create;
  Output := THandleStream.Create(StdOutputHandle);
  try
    try
      if (ParamCount = 2) and (ParamStr(1) = 'listar') then
        List(ParamStr(2))
      else if (ParamCount = 4) and (ParamStr(1) = 'soluc') then
        WriteSoluc(StrToInt(ParamStr(2)), ParamStr(3), ParamStr(4))
      else
      begin
        WriteLn(StdErr, 'Uso: tdbf-tabla listar FICHERO.DBF');
        WriteLn(StdErr, '     tdbf-tabla soluc NIVEL FILAS.TXT DESTINO.DBF');
        ExitCode := 2;
      end;
    except
      on E: Exception do
      begin
        WriteLn(StdErr, 'tdbf-tabla: ', E.Message);
        ExitCode := 1;
      end;
    end;
  finally
    Output.Free;
    AsStored.Free;
  end;
end.
