-- Order folders: a part drawing is named "<order>.<part>.dxf", so the drawing
-- filters follow the order name with ".<part>.dxf".
UPDATE module_settings SET `value` = '.*.dxf|.*.DXF' WHERE `key` = 'DXF/FileNameFilter';
