object Form1: TForm1
  Left = 351
  Top = 204
  Width = 1045
  Height = 644
  Caption = 'Form1'
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  PopupMenu = PopupMenu1
  PixelsPerInch = 96
  TextHeight = 13
  object Edit1: TEdit
    Left = 0
    Top = 64
    Width = 1017
    Height = 45
    AccessibleName = 'Width pattern'
    AccessibleDescription = 'One digit 1-4 per bar or space'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = -32
    Font.Name = 'MS Sans Serif'
    Font.Style = []
    ParentFont = False
    TabOrder = 0
    Text = '1112323234124124'
  end
  object Button1: TButton
    Left = 528
    Top = 8
    Width = 153
    Height = 49
    AccessibleDescription = 'Draws the width pattern as bars'
    Caption = 'Generisi'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = -32
    Font.Name = 'MS Sans Serif'
    Font.Style = []
    ParentFont = False
    TabOrder = 1
    OnClick = Button1Click
  end
  object Button2: TButton
    Left = 696
    Top = 8
    Width = 153
    Height = 49
    AccessibleDescription = 'Starts or stops moving the bars to the left'
    Caption = '<<<<<'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = -32
    Font.Name = 'MS Sans Serif'
    Font.Style = []
    ParentFont = False
    TabOrder = 2
    OnClick = Button2Click
  end
  object Edit2: TEdit
    Left = 24
    Top = 8
    Width = 257
    Height = 45
    AccessibleName = 'Digits'
    AccessibleDescription = 'Digits to encode as a width pattern'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = -32
    Font.Name = 'MS Sans Serif'
    Font.Style = []
    ParentFont = False
    TabOrder = 3
    Text = '01234567890'
  end
  object Button3: TButton
    Left = 296
    Top = 8
    Width = 209
    Height = 49
    AccessibleDescription = 'Encodes the digits into the width pattern'
    Caption = 'UPC u trake'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = -32
    Font.Name = 'MS Sans Serif'
    Font.Style = []
    ParentFont = False
    TabOrder = 4
    OnClick = Button3Click
  end
  object Timer1: TTimer
    Enabled = False
    Interval = 30
    OnTimer = Timer1Timer
  end
  object PopupMenu1: TPopupMenu
    object CopyPicture1: TMenuItem
      Caption = '&Copy picture'
      Enabled = False
      OnClick = CopyPicture1Click
    end
    object SavePictureAs1: TMenuItem
      Caption = '&Save picture as'#8230
      Enabled = False
      OnClick = SavePictureAs1Click
    end
  end
  object SaveDialog1: TSaveDialog
    DefaultExt = 'png'
    Filter = 'PNG picture (*.png)|*.png|SVG picture (*.svg)|*.svg'
    Options = [ofOverwritePrompt]
    Title = 'Save picture as'
  end
end
